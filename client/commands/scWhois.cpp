/*
 * Relies on SendWithText for everything but the prefix "WHOIS ", and gives its return value back
 * to the caller.
 */
#include "commands/scWhois.h"

C_scWhois::C_scWhois()
    : CSlashCommand("whois", {argText}, "This command is used to get information about a particular person "
                    "who's online now. To use: \"/whois nick\" ")
{
}

int C_scWhois::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer*,
                       CVariable*)
{
    return SendWithText(words, channel, nick, "WHOIS ");
}
