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
    // Waits for the DCC and connection commands.
    return NotAvailableYet(words, channel, nick, sink);
}
