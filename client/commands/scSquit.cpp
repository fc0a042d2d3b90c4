/*
 * Sends SQUIT with the typed text through SendWithText and returns its result.
 */
#include "commands/scSquit.h"

C_scSquit::C_scSquit()
    : CSlashCommand("Squit", {argText}, "This command is only available to IRCops.")
{
}

int C_scSquit::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer*,
                       CVariable*)
{
    // With no colon added, the first word stays a parameter of its own.
    return SendWithText(words, channel, nick, "SQUIT ");
}
