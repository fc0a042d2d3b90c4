/*
 * Looks up the names list of the channel given as argument and hands its nicks to the script
 * through result.
 */
#include "commands/scChanPeople.h"

#include "commands/ChannelNames.h"
#include "script/Variable.h"
#include "windows/NamesList.h"

#include <vector>

C_scChanPeople::C_scChanPeople()
    : CSlashCommand("ChanPeople", {argChannel}, "(Script command, see help)")
{
}

int C_scChanPeople::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer*,
                            CVariable* result)
{
    CVariable parsed[1];
    if (!ParseEveryArgument(words, channel, nick, parsed))
        return 0;
    // A channel without a list gives an empty answer and still returns 1, so the script cannot
    // tell it from a channel with no nicks.
    const CNamesList* names = ChannelNamesList(parsed[0].GetString());
    ReturnStrings(result, names ? names->GetNicks() : std::vector<CString>());
    return 1;
}
