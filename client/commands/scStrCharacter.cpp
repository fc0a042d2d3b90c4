#include "commands/scStrCharacter.h"

C_scStrCharacter::C_scStrCharacter()
    : CSlashCommand("StrCharacter", {argInteger}, "(Script command, see help)")
{
}

int C_scStrCharacter::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                              CVariable*)
{
    // Waits for the script string and value functions.
    return NotAvailableYet(words, channel, nick, sink);
}
