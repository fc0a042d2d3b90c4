/*
 * Hands two integers and a text to g_scriptFiles, which does the writing, and relays its integer
 * answer.
 */
#include "commands/scFileWriteLine.h"

#include "script/ScriptFiles.h"
#include "script/Variable.h"

C_scFileWriteLine::C_scFileWriteLine()
    : CSlashCommand("FileWriteLine", {argInteger, argInteger, argText}, "(Script command, see help)")
{
}

int C_scFileWriteLine::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer*,
                               CVariable* result)
{
    CVariable parsed[3];
    if (!ParseEveryArgument(words, channel, nick, parsed))
        return 0;
    // The argument order is fixed by the list in the constructor; parsed needs one element for
    // each entry there. A null g_scriptFiles gives 0.
    ReturnInteger(result, g_scriptFiles ? g_scriptFiles->WriteLine(parsed[0].GetInteger(), parsed[1].GetInteger(),
                                                                   parsed[2].GetString())
                                        : 0);
    return 1;
}
