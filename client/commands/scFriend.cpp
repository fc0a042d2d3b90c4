#include "commands/scFriend.h"

C_scFriend::C_scFriend()
    : CSlashCommand("Friend", {argWord, argText}, "(Script command, see help)")
{
}

int C_scFriend::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                        CVariable*)
{
    // Waits for the friends list.
    return NotAvailableYet(words, channel, nick, sink);
}
