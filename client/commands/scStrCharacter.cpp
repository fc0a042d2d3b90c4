/*
 * Turns the low byte of an integer into a one-character string.
 */
#include "commands/scStrCharacter.h"

#include "script/Variable.h"

C_scStrCharacter::C_scStrCharacter()
    : CSlashCommand("StrCharacter", {argInteger}, "(Script command, see help)")
{
}

int C_scStrCharacter::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer*,
                              CVariable* result)
{
    CVariable parsed[1];
    if (!ParseEveryArgument(words, channel, nick, parsed))
        return 0;
    // The mask wraps other codes into 0 to 255: 321 gives 65, "A", and -23 gives byte 233.
    const char code = char(parsed[0].GetInteger() & 0xFF);
    // Code 0, and so 256 too, gives an empty string.
    ReturnString(result, code == 0 ? CString() : CString(code));
    return 1;
}
