/*
 * Passes a file name to g_scriptFiles for deletion and gives the script its integer answer, or 0
 * when g_scriptFiles is null. Returning 1 only means the argument parsed.
 */
#include "commands/scFileDelete.h"

#include "script/ScriptFiles.h"
#include "script/Variable.h"

C_scFileDelete::C_scFileDelete()
    : CSlashCommand("FileDelete", {argText}, "(Script command, see help)")
{
}

int C_scFileDelete::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                            CVariable* result)
{
    CVariable parsed[1];
    if (!ParseEveryArgument(words, channel, nick, parsed))
        return 0;
    ReturnInteger(result, g_scriptFiles ? g_scriptFiles->Delete(parsed[0].GetString(), sink) : 0);
    return 1;
}
