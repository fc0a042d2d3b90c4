#include "commands/scStrUpper.h"

#include "script/Variable.h"

#include <string>
#include <utility>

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
    // Only a to z: accented letters stay as they are.
    std::string text = parsed[0].GetString().str();
    for (char& ch : text) {
        if (ch >= 'a' && ch <= 'z')
            ch = char(ch - 'a' + 'A');
    }
    ReturnString(result, CString(std::move(text)));
    return 1;
}
