#include "commands/scIson.h"

C_scIson::C_scIson()
    : CSlashCommand("ison", {argText}, "This command is used to see which of a list of nicknames are present on "
                    "IRC. To use: \"/ison nick1 nick2 nick3 ...\" ")
{
}

int C_scIson::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                      CVariable*)
{
    // Waits for the server query and operator commands.
    return NotAvailableYet(words, channel, nick, sink);
}
