/*
 * Gives operator status by sending a channel MODE line; whether the user may do so is left to the
 * server.
 */
#include "commands/scOp.h"

#include "script/Variable.h"

C_scOp::C_scOp()
    : CSlashCommand("Op", {argChannel, argNick}, "This channel gives operator status to somebody on a channel. "
                    "(You must be a channel operator already.) To use: \"/op #channel Nickname\" ")
{
}

int C_scOp::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer*,
                    CVariable*)
{
    CVariable parsed[2];
    if (!ParseArguments(words, channel, nick, parsed))
        return 0;
    CString line;
    // "#a bob" becomes "MODE #a +o bob", one nick per call.
    line.Format("MODE %s +o %s", parsed[0].GetString(), parsed[1].GetString());
    Send(line);
    return 1;
}
