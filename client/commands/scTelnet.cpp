#include "commands/scTelnet.h"

C_scTelnet::C_scTelnet()
    : CSlashCommand("Telnet", {argWord, argText}, "This command connects to a remote computer. To use: "
                    "\"/telnet servername [port]\".")
{
}

int C_scTelnet::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                        CVariable*)
{
    // Waits for the DCC and connection commands.
    return NotAvailableYet(words, channel, nick, sink);
}
