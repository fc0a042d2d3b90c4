#include "commands/scRandom.h"

#include "script/Variable.h"

#include <cstdlib>

C_scRandom::C_scRandom()
    : CSlashCommand("Random", {argInteger}, "(Script command, see help)")
{
}

int C_scRandom::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer*,
                        CVariable* result)
{
    CVariable parsed[1];
    if (!ParseEveryArgument(words, channel, nick, parsed))
        return 0;
    // The draw runs from 0 to 32767 and the result is N * draw / 32767, so N itself comes only
    // with the largest draw. The product is taken in 64 bits: it cannot overflow for any N.
    const long long draw = std::rand() & 0x7FFF;
    ReturnInteger(result, int(parsed[0].GetInteger() * draw / 0x7FFF));
    return 1;
}
