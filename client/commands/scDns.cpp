#include "commands/scDns.h"

C_scDns::C_scDns()
    : CSlashCommand("dns", {argText}, "This command is used to get DNS info about a particular address. You can "
                    "DNS either a numeric address or a named address.To use: \"/dns address\" ")
{
}

int C_scDns::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                     CVariable*)
{
    // Waits for the DCC and connection commands.
    return NotAvailableYet(words, channel, nick, sink);
}
