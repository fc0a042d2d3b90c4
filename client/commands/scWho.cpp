/*
 * Has no logic beyond the prefix "WHO ": SendWithText receives the words as they came, and its
 * return value becomes the command's.
 */
#include "commands/scWho.h"

C_scWho::C_scWho()
    : CSlashCommand("who", {argText}, "This command is used to get information about users from a particular "
                    "hostname or on a particular channel. To use: \"/who hostmask or #channel\" ")
{
}

int C_scWho::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer*,
                     CVariable*)
{
    return SendWithText(words, channel, nick, "WHO ");
}
