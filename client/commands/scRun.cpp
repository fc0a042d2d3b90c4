/*
 * Splits the words into a program and its parameters and passes both to g_runSecurity, which
 * handles the launch.
 */
#include "commands/scRun.h"

#include "script/RunSecurity.h"
#include "script/Variable.h"

C_scRun::C_scRun()
    : CSlashCommand("Run", {argWord, argText}, "This command runs a program on your computer. To use: \"/run "
                    "c:/fullpath/program.exe parameters\".")
{
}

int C_scRun::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                     CVariable*)
{
    CVariable parsed[2];
    if (!ParseArguments(words, channel, nick, parsed))
        return 0;
    if (!g_runSecurity)
        SayNotAvailableYet(sink);
    else
        g_runSecurity->RunProgram(parsed[0].GetString(), parsed[1].GetString(), sink);
    // 1 says only that the words parsed; what RunProgram does with them doesn't change it.
    return 1;
}
