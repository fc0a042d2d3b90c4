/*
 * Registers a script reaction and hands AddReaction's number back to the caller.
 */
#include "commands/scOn.h"

#include "script/ScriptEventWnd.h"
#include "script/Variable.h"

C_scOn::C_scOn()
    : CSlashCommand("On", {argWord, argWord, argInteger, argWord}, "(Script command, see help)")
{
}

int C_scOn::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer*,
                    CVariable* result)
{
    CVariable parsed[4];
    if (!ParseArguments(words, channel, nick, parsed))
        return 0;
    if (!ScriptEventWindow)
        return 1;
    // The order changes here: words "a b 5 c" become AddReaction("b", "c", 5, "a").
    const int added =
        ScriptEventWindow->AddReaction(parsed[1].GetString(), parsed[3].GetString(), parsed[2].GetInteger(),
                                       parsed[0].GetString());
    // A null result means no value is wanted.
    if (result) {
        result->SetType("i");
        result->GetComponent(0).num = added;
    }
    return 1;
}
