#include "commands/scFileRename.h"

#include "script/ScriptFiles.h"
#include "script/Variable.h"

C_scFileRename::C_scFileRename()
    : CSlashCommand("FileRename", {argText, argText}, "(Script command, see help)")
{
}

int C_scFileRename::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                            CVariable* result)
{
    CVariable parsed[2];
    if (!ParseEveryArgument(words, channel, nick, parsed))
        return 0;
    // A typed old name keeps the blank that ends its word; that blank is no part of the name.
    CString oldName = parsed[0].GetString();
    if (words[0].IsText() && oldName.GetLength() > 0 && oldName[oldName.GetLength() - 1] == ' ')
        oldName = oldName.Left(oldName.GetLength() - 1);
    ReturnInteger(result, g_scriptFiles ? g_scriptFiles->Rename(oldName, parsed[1].GetString(), sink) : 0);
    return 1;
}
