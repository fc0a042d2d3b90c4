#include "commands/scStrMatch.h"

#include "core/Utilities.h"
#include "script/Variable.h"

C_scStrMatch::C_scStrMatch()
    : CSlashCommand("StrMatch", {argText, argText}, "(Script command, see help)")
{
}

int C_scStrMatch::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer*,
                          CVariable* result)
{
    CVariable parsed[2];
    if (!ParseEveryArgument(words, channel, nick, parsed))
        return 0;
    ReturnInteger(result, WildcardMatch(parsed[0].GetString(), parsed[1].GetString()) ? 1 : 0);
    return 1;
}
