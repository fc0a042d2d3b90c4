#include "commands/scOnTimer.h"

#include "script/ScriptEventWnd.h"
#include "script/Variable.h"

C_scOnTimer::C_scOnTimer()
    : CSlashCommand("OnTimer", {argInteger, argText}, "(Script command, see help)")
{
}

int C_scOnTimer::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer*, CVariable*)
{
    CVariable parsed[2];
    if (!ParseArguments(words, channel, nick, parsed))
        return 0;
    // A period below a second would run the key on every tick of the timer manager.
    if (parsed[0].GetInteger() < 1)
        return 0;
    if (ScriptEventWindow)
        ScriptEventWindow->AddTimer(parsed[0].GetInteger(), parsed[1].GetString());
    return 1;
}
