/*
 * Passes its text to the script event window to drop a reaction.
 */
#include "commands/scOff.h"

#include "script/ScriptEventWnd.h"
#include "script/Variable.h"

C_scOff::C_scOff()
    : CSlashCommand("Off", {argText}, "(Script command, see help)")
{
}

int C_scOff::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer*, CVariable*)
{
    CVariable parsed[1];
    if (!ParseArguments(words, channel, nick, parsed))
        return 0;
    // Without the window nothing is removed, but the command still returns 1.
    if (ScriptEventWindow)
        ScriptEventWindow->RemoveReaction(parsed[0].GetString());
    return 1;
}
