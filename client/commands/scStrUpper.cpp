/*
 * Passes the one parsed argument through AsciiUpper and returns that string to the script; if
 * parsing fails, Execute returns 0 before any result is written.
 */
#include "commands/scStrUpper.h"

#include "commands/AsciiCase.h"
#include "script/Variable.h"

C_scStrUpper::C_scStrUpper()
    : CSlashCommand("StrUpper", {argText}, "(Script command, see help)")
{
}

int C_scStrUpper::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer*,
                          CVariable* result)
{
    CVariable parsed[1];
    if (!ParseEveryArgument(words, channel, nick, parsed))
        return 0;
    ReturnString(result, AsciiUpper(parsed[0].GetString()));
    return 1;
}
