#include "commands/scNickInfo.h"

#include "script/Variable.h"

C_scNickInfo::C_scNickInfo()
    : CSlashCommand("NickInfo", {argNick}, "This command is used to get info about a nickname. To use: "
                    "\"/NickInfo nick\". ")
{
}

int C_scNickInfo::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                          CVariable*)
{
    // Waits for the nick-information window: make one for the nick with its first page (0) and
    // Create it.
    return NotAvailableYet(words, channel, nick, sink);
}
