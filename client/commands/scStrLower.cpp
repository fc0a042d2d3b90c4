#include "commands/scStrLower.h"

#include "script/Variable.h"

#include <string>
#include <utility>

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
    // Only A to Z: accented letters stay as they are.
    std::string text = parsed[0].GetString().str();
    for (char& ch : text) {
        if (ch >= 'A' && ch <= 'Z')
            ch = char(ch - 'A' + 'a');
    }
    ReturnString(result, CString(std::move(text)));
    return 1;
}
