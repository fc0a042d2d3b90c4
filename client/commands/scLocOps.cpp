/*
 * The prefix given to SendWithText ends in a colon, so text with blanks stays one parameter.
 */
#include "commands/scLocOps.h"

C_scLocOps::C_scLocOps()
    : CSlashCommand("LocOps", {argText}, "This command is only available to IRCops.")
{
}

int C_scLocOps::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer*,
                        CVariable*)
{
    return SendWithText(words, channel, nick, "LOCOPS :");
}
