/*
 * Gives the code of a word's first character and ignores the others.
 */
#include "commands/scStrAscii.h"

#include "script/Variable.h"

C_scStrAscii::C_scStrAscii()
    : CSlashCommand("StrAscii", {argWord}, "(Script command, see help)")
{
}

int C_scStrAscii::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer*,
                          CVariable* result)
{
    CVariable parsed[1];
    if (!ParseEveryArgument(words, channel, nick, parsed))
        return 0;
    // Signed: characters from 128 up give -128 to -1.
    const CString word = parsed[0].GetString();
    // The empty test keeps word[0] from being read when there is none. Byte 233 gives 233 - 256 =
    // -23.
    ReturnInteger(result, word.IsEmpty() ? 0 : int(static_cast<signed char>(word[0])));
    return 1;
}
