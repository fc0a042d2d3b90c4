/*
 * Passes the typed word to FriendLevel and returns the level to the script as an integer; the
 * friends list is not changed here.
 */
#include "commands/scFriendLevel.h"

#include "core/FriendLevel.h"
#include "script/Variable.h"

C_scFriendLevel::C_scFriendLevel()
    : CSlashCommand("FriendLevel", {argWord}, "(Script command, see help)")
{
}

int C_scFriendLevel::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer*,
                             CVariable* result)
{
    CVariable parsed[1];
    if (!ParseArguments(words, channel, nick, parsed))
        return 0;
    ReturnInteger(result, FriendLevel(parsed[0].GetString()));
    return 1;
}
