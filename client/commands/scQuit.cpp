/*
 * Sends QUIT through SendWithText and returns its result as the command's own.
 */
#include "commands/scQuit.h"

C_scQuit::C_scQuit()
    : CSlashCommand("quit", {argText}, "This command is used to quit IRC. To use: \"/quit Optional message\" ")
{
}

int C_scQuit::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer*,
                      CVariable*)
{
    // The colon lets the message contain spaces.
    return SendWithText(words, channel, nick, "QUIT :");
}
