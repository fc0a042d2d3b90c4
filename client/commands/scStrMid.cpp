/*
 * Returns part of a text from a zero-based start, with both numbers brought into range.
 */
#include "commands/scStrMid.h"

#include "script/Variable.h"

#include <algorithm>

C_scStrMid::C_scStrMid()
    : CSlashCommand("StrMid", {argText, argInteger, argInteger}, "(Script command, see help)")
{
}

int C_scStrMid::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer*,
                        CVariable* result)
{
    CVariable parsed[3];
    if (!ParseEveryArgument(words, channel, nick, parsed))
        return 0;
    const CString text = parsed[0].GetString();
    const int start = std::clamp(parsed[1].GetInteger(), 0, text.GetLength());
    // start must be clamped first because it limits count: for "hello", 3 and 10 become 3 and 2,
    // giving "lo"; a start of 9 becomes 5 and leaves a count of 0.
    const int count = std::clamp(parsed[2].GetInteger(), 0, text.GetLength() - start);
    ReturnString(result, text.Mid(start, count));
    return 1;
}
