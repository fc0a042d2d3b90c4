/*
 * Passes one word, unchanged, to the scheme manager, which does the rest.
 */
#include "commands/scSchemeEdit.h"

#include "schemes/SchemeManager.h"
#include "script/Variable.h"

C_scSchemeEdit::C_scSchemeEdit()
    : CSlashCommand("SchemeEdit", {argWord}, "This command edits the scheme attached to the given channel, "
                    "message or built-in window (built-in windows must be specified with a ~ e.g. "
                    "~CTextWindow:blah). Example: \"/SchemeEdit #channel\".")
{
}

int C_scSchemeEdit::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer*,
                            CVariable*)
{
    CVariable parsed[1];
    if (!ParseArguments(words, channel, nick, parsed))
        return 0;
    // Without a scheme manager the command ends quietly and still returns 1, so that result
    // doesn't prove that an editor opened.
    if (g_schemeManager)
        g_schemeManager->EditScheme(parsed[0].GetString());
    return 1;
}
