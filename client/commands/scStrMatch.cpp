#include "commands/scStrMatch.h"

#include "core/TextSearch.h"
#include "script/Interpreter.h"
#include "script/Variable.h"

C_scStrMatch::C_scStrMatch()
    : CSlashCommand("StrMatch", {argText, argText}, "(Script command, see help)")
{
}

int C_scStrMatch::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                          CVariable* result)
{
    CVariable parsed[2];
    if (!ParseEveryArgument(words, channel, nick, parsed))
        return 0;
    const CString text = parsed[0].GetString();
    const CString mask = parsed[1].GetString();
    // A script that issued a long match may be stopped with the Pause key; it then gets no answer.
    bool stopped = false;
    const bool match = TextSearch::Glob(text.view(), mask.view(), true, [&] {
        stopped = stopped || Interpreter::PauseStopsCommand(sink);
        return !stopped;
    });
    if (!stopped)
        ReturnInteger(result, match ? 1 : 0);
    return 1;
}
