/*
 * Leaves parsing and sending to SendWithText, giving it the KLINE prefix and returning its result.
 */
#include "commands/scKline.h"

C_scKline::C_scKline()
    : CSlashCommand("Kline", {argText}, "This command is only available to IRCops.")
{
}

int C_scKline::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer*,
                       CVariable*)
{
    return SendWithText(words, channel, nick, "KLINE ");
}
