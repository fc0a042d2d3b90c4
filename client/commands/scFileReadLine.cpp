/*
 * Fetches one line through g_scriptFiles, passing the two integers on in the order typed. With
 * g_scriptFiles null the script gets an empty string, which looks the same as a blank line.
 */
#include "commands/scFileReadLine.h"

#include "script/ScriptFiles.h"
#include "script/Variable.h"

C_scFileReadLine::C_scFileReadLine()
    : CSlashCommand("FileReadLine", {argInteger, argInteger}, "(Script command, see help)")
{
}

int C_scFileReadLine::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer*,
                              CVariable* result)
{
    CVariable parsed[2];
    if (!ParseEveryArgument(words, channel, nick, parsed))
        return 0;
    ReturnString(result, g_scriptFiles ? g_scriptFiles->ReadLine(parsed[0].GetInteger(), parsed[1].GetInteger())
                                       : CString());
    return 1;
}
