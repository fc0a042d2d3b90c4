/*
 * Sends a MODE line for a nick; it shares the name "mode" with C_scModeChan and differs in its
 * first argument type.
 */
#include "commands/scModeNick.h"

#include "script/Variable.h"

C_scModeNick::C_scModeNick()
    : CSlashCommand("mode", {argNick, argText}, "This command is used to set modes for a user. To use: \"/mode "
                    "nickname flags\". Note that this command only works on yourself.")
{
}

int C_scModeNick::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer*,
                          CVariable*)
{
    CVariable parsed[2];
    if (!ParseArguments(words, channel, nick, parsed))
        return 0;
    // The flags follow without a colon, as in "MODE bob +i".
    Send("MODE " + parsed[0].GetString() + " " + parsed[1].GetString());
    return 1;
}
