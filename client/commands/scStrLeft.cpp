/*
 * Returns the first N characters of a text, with N brought into range.
 */
#include "commands/scStrLeft.h"

#include "script/Variable.h"

#include <algorithm>

C_scStrLeft::C_scStrLeft()
    : CSlashCommand("StrLeft", {argText, argInteger}, "(Script command, see help)")
{
}

int C_scStrLeft::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer*,
                         CVariable* result)
{
    CVariable parsed[2];
    if (!ParseEveryArgument(words, channel, nick, parsed))
        return 0;
    const CString text = parsed[0].GetString();
    // For "hello", 9 becomes 5 and gives the whole text, while -2 becomes 0 and gives an empty
    // one.
    ReturnString(result, text.Left(std::clamp(parsed[1].GetInteger(), 0, text.GetLength())));
    return 1;
}
