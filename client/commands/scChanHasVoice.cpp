/*
 * Looks up the channel's names list and returns the nick's voice state to the script as 1 or 0.
 */
#include "commands/scChanHasVoice.h"

#include "commands/ChannelNames.h"
#include "script/Variable.h"
#include "windows/NamesList.h"

C_scChanHasVoice::C_scChanHasVoice()
    : CSlashCommand("ChanHasVoice", {argChannel, argNick}, "(Script command, see help)")
{
}

int C_scChanHasVoice::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer*,
                              CVariable* result)
{
    CVariable parsed[2];
    if (!ParseEveryArgument(words, channel, nick, parsed))
        return 0;
    const CNamesList* names = ChannelNamesList(parsed[0].GetString());
    // A channel without a list gives 0 as well, so a script cannot tell it from a nick without
    // voice.
    ReturnInteger(result, names && names->IsVoiced(parsed[1].GetString()) ? 1 : 0);
    return 1;
}
