/*
 * Passes one word on to the server in a SILENCE line, without checking it.
 */
#include "commands/scSilence.h"

#include "script/Variable.h"

C_scSilence::C_scSilence()
    : CSlashCommand("silence", {argWord}, "This command is used to prevent the server sending you text from a "
                    "particular person. You can achieve the same result more easily using Kestrin's 'ignore' "
                    "facility. To use: \"/silence +nick or address\" ")
{
}

int C_scSilence::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer*,
                         CVariable*)
{
    CVariable parsed[1];
    if (!ParseArguments(words, channel, nick, parsed))
        return 0;
    // The sign in "+nick" is part of the typed word: none is added here, so a plain nick goes out
    // without one.
    Send("SILENCE " + parsed[0].GetString());
    return 1;
}
