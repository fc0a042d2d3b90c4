/*
 * Has g_scriptFiles open the named file and stores the integer it returns for the script. With
 * g_scriptFiles null, that integer is 0 and nothing is opened.
 */
#include "commands/scFileOpen.h"

#include "script/ScriptFiles.h"
#include "script/Variable.h"

C_scFileOpen::C_scFileOpen()
    : CSlashCommand("FileOpen", {argText}, "(Script command, see help)")
{
}

int C_scFileOpen::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                          CVariable* result)
{
    CVariable parsed[1];
    if (!ParseEveryArgument(words, channel, nick, parsed))
        return 0;
    ReturnInteger(result, g_scriptFiles ? g_scriptFiles->Open(parsed[0].GetString(), sink) : 0);
    return 1;
}
