/*
 * Sends the typed text behind "GLOBOPS :", where the colon keeps a message with blanks in one
 * parameter.
 */
#include "commands/scGlobOps.h"

C_scGlobOps::C_scGlobOps()
    : CSlashCommand("GlobOps", {argText}, "This command is only available to IRCops.")
{
}

int C_scGlobOps::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer*,
                         CVariable*)
{
    return SendWithText(words, channel, nick, "GLOBOPS :");
}
