/*
 * Sends a name and a password as an OPER line, with no local echo.
 */
#include "commands/scOper.h"

#include "script/Variable.h"

C_scOper::C_scOper()
    : CSlashCommand("Oper", {argWord, argWord}, "This command is only available to IRCops.")
{
}

int C_scOper::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer*,
                      CVariable*)
{
    CVariable parsed[2];
    if (!ParseArguments(words, channel, nick, parsed))
        return 0;
    // The colon marks the password as the last parameter.
    Send("OPER " + parsed[0].GetString() + " :" + parsed[1].GetString());
    return 1;
}
