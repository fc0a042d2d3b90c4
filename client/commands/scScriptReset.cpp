#include "commands/scScriptReset.h"

#include "core/GlobalState.h"
#include "irc/MessagePrefs.h"
#include "core/Timer.h"
#include "core/UserPrefs.h"
#include "script/ScriptFunction.h"
#include "script/Variable.h"

namespace {

bool g_resetting = false;
bool g_pending = false;

void ResetNow()
{
    g_resetting = true;
    g_state.userPrefs->ResetModules();
    g_resetting = false;
}

// The reset frees every module, so it waits until no script runs: also not
// one that waits in a box and lets the loop bring this timer round.
void ResetWhenIdle(UINT_PTR, UINT_PTR argument)
{
    if (ScriptFunction::NestingDepth() > 0)
        return;
    if (g_timer)
        g_timer->RemoveCallback(ResetWhenIdle, argument);
    g_pending = false;
    if (g_state.userPrefs)
        ResetNow();
}

}  // namespace

C_scScriptReset::C_scScriptReset()
    : CSlashCommand("ScriptReset", {}, "This command resets the script system. Changes made to modules are "
                    "saved out, shutdown functions are run, and init functions are called. Also, user "
                    "preferences are saved at this point.")
{
}

int C_scScriptReset::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                             CVariable*)
{
    CVariable parsed[1];
    if (!ParseArguments(words, channel, nick, parsed))
        return 0;
    if (!g_state.userPrefs)
        return 1;
    if (ScriptFunction::NestingDepth() == 0 && !g_resetting) {
        ResetNow();
        return 1;
    }
    CString line;
    if (g_resetting) {
        // A reset's own shut-down and start-up functions asking for another would never end.
        line.Format("%s! The script system is being reset already, so it isn't reset again.", MessageColour(14));
    } else if (!g_timer) {
        line.Format("%s! The script system can't be reset while a script is running.", MessageColour(14));
    } else {
        if (!g_pending)
            g_timer->AddCallback(ResetWhenIdle, 100, Timer::Milliseconds);
        g_pending = true;
        line.Format("%s! The script system will be reset when the running script has finished.", MessageColour(14));
    }
    Print(sink, line);
    return 1;
}
