#include "commands/scChanHasVoice.h"

C_scChanHasVoice::C_scChanHasVoice()
    : CSlashCommand("ChanHasVoice", {argChannel, argNick}, "(Script command, see help)")
{
}

int C_scChanHasVoice::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                              CVariable*)
{
    // Waits for the script string and value functions.
    return NotAvailableYet(words, channel, nick, sink);
}
