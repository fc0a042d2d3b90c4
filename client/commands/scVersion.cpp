/*
 * Supplies the prefix "VERSION " and lets SendWithText deal with the words, the channel and the
 * nick; the return value is passed on unchanged.
 */
#include "commands/scVersion.h"

C_scVersion::C_scVersion()
    : CSlashCommand("version", {argText}, "This command is used to find the server version at a given server. "
                    "Leave out the server to get information about the current server. To use: \"/version "
                    "servername\" ")
{
}

int C_scVersion::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer*,
                         CVariable*)
{
    return SendWithText(words, channel, nick, "VERSION ");
}
