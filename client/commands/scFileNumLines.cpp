/*
 * Asks g_scriptFiles for the line count of the file with the given number. The script gets 0 if
 * g_scriptFiles is null, the same as for a count of 0.
 */
#include "commands/scFileNumLines.h"

#include "script/ScriptFiles.h"
#include "script/Variable.h"

C_scFileNumLines::C_scFileNumLines()
    : CSlashCommand("FileNumLines", {argInteger}, "(Script command, see help)")
{
}

int C_scFileNumLines::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer*,
                              CVariable* result)
{
    CVariable parsed[1];
    if (!ParseEveryArgument(words, channel, nick, parsed))
        return 0;
    ReturnInteger(result, g_scriptFiles ? g_scriptFiles->NumLines(parsed[0].GetInteger()) : 0);
    return 1;
}
