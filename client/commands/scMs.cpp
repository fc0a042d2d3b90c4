/*
 * Short form of /MemoServ: the same prefix and address lookup go to SendWithText, so both commands
 * should be changed together.
 */
#include "commands/scMs.h"

#include "core/ServicesHost.h"

C_scMs::C_scMs()
    : CSlashCommand("Ms", {argText}, "This command is used to send text to DALnet's MemoServ service. To use: "
                    "\"/ms command\" ")
{
}

int C_scMs::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer*,
                    CVariable*)
{
    return SendWithText(words, channel, nick, "PRIVMSG " + ServicesAddress("MemoServ") + " :");
}
