#include "commands/scFriendLevel.h"

C_scFriendLevel::C_scFriendLevel()
    : CSlashCommand("FriendLevel", {argWord}, "(Script command, see help)")
{
}

int C_scFriendLevel::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                             CVariable*)
{
    // Waits for the friends list.
    return NotAvailableYet(words, channel, nick, sink);
}
