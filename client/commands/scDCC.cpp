#include "commands/scDCC.h"

C_scDCC::C_scDCC()
    : CSlashCommand("dcc", {argWord, argNick, argText}, "The DCC command is used for chatting or transferring "
                    "files directly between two users, without going through the IRC servers.An example: \"/dcc "
                    "send Nick Filename\" ")
{
}

int C_scDCC::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                     CVariable*)
{
    // Waits for the DCC side: SEND (file announced with its length as "%u"; files of 4 GiB and
    // more refused with the DCC error box) and CHAT offers.
    return NotAvailableYet(words, channel, nick, sink);
}
