/*
 * Passes a text through AsciiLower and hands what comes back to the script; when the argument
 * doesn't parse, it returns 0 without setting a result.
 */
#include "commands/scStrLower.h"

#include "commands/AsciiCase.h"
#include "script/Variable.h"

C_scStrLower::C_scStrLower()
    : CSlashCommand("StrLower", {argText}, "(Script command, see help)")
{
}

int C_scStrLower::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer*,
                          CVariable* result)
{
    CVariable parsed[1];
    if (!ParseEveryArgument(words, channel, nick, parsed))
        return 0;
    ReturnString(result, AsciiLower(parsed[0].GetString()));
    return 1;
}
