#include "commands/scStrFind.h"

#include "script/Variable.h"

#include <string>

C_scStrFind::C_scStrFind()
    : CSlashCommand("StrFind", {argText, argText}, "(Script command, see help)")
{
}

int C_scStrFind::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer*,
                         CVariable* result)
{
    CVariable parsed[2];
    if (!ParseEveryArgument(words, channel, nick, parsed))
        return 0;
    const std::size_t at = parsed[0].GetString().str().find(parsed[1].GetString().str());
    ReturnInteger(result, at == std::string::npos ? -1 : int(at));
    return 1;
}
