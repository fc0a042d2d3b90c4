#include "commands/scSchemeEdit.h"

C_scSchemeEdit::C_scSchemeEdit()
    : CSlashCommand("SchemeEdit", {argWord}, "This command edits the scheme attached to the given channel, "
                    "message or built-in window (built-in windows must be specified with a ~ e.g. "
                    "~CTextWindow:blah). Example: \"/SchemeEdit #channel\".")
{
}

int C_scSchemeEdit::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                            CVariable*)
{
    // Waits for the scheme editor.
    return NotAvailableYet(words, channel, nick, sink);
}
