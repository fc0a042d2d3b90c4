/*
 * Sends a MODE line for a channel; C_scModeNick has the same command name but takes a nick first.
 */
#include "commands/scModeChan.h"

#include "script/Variable.h"

C_scModeChan::C_scModeChan()
    : CSlashCommand("mode", {argChannel, argText}, "This command is used to set modes for a channel. To use: "
                    "\"/mode #channel flags parameters\". ")
{
}

int C_scModeChan::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer*,
                          CVariable*)
{
    CVariable parsed[2];
    if (!ParseArguments(words, channel, nick, parsed))
        return 0;
    // No colon here: in "MODE #a +o bob" the flags and bob must stay separate parameters.
    Send("MODE " + parsed[0].GetString() + " " + parsed[1].GetString());
    return 1;
}
