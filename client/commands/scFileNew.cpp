/*
 * Has g_scriptFiles create a file under the given name and relays its integer to the script. A
 * null g_scriptFiles gives 0, still with return 1.
 */
#include "commands/scFileNew.h"

#include "script/ScriptFiles.h"
#include "script/Variable.h"

C_scFileNew::C_scFileNew()
    : CSlashCommand("FileNew", {argText}, "(Script command, see help)")
{
}

int C_scFileNew::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                         CVariable* result)
{
    CVariable parsed[1];
    if (!ParseEveryArgument(words, channel, nick, parsed))
        return 0;
    ReturnInteger(result, g_scriptFiles ? g_scriptFiles->New(parsed[0].GetString(), sink) : 0);
    return 1;
}
