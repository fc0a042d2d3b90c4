/*
 * Passes its text to the script event window to stop a timer.
 */
#include "commands/scOffTimer.h"

#include "script/ScriptEventWnd.h"
#include "script/Variable.h"

C_scOffTimer::C_scOffTimer()
    : CSlashCommand("OffTimer", {argText}, "(Script command, see help)")
{
}

int C_scOffTimer::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer*, CVariable*)
{
    CVariable parsed[1];
    if (!ParseArguments(words, channel, nick, parsed))
        return 0;
    // With no window the call is skipped and the result is still 1.
    if (ScriptEventWindow)
        ScriptEventWindow->RemoveTimer(parsed[0].GetString());
    return 1;
}
