#include "commands/scStrFind.h"

#include "core/TextSearch.h"
#include "script/Interpreter.h"
#include "script/Variable.h"

C_scStrFind::C_scStrFind()
    : CSlashCommand("StrFind", {argText, argText}, "(Script command, see help)")
{
}

int C_scStrFind::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                         CVariable* result)
{
    CVariable parsed[2];
    if (!ParseEveryArgument(words, channel, nick, parsed))
        return 0;
    const CString text = parsed[0].GetString();
    const CString what = parsed[1].GetString();
    TextSearch search(what.view());
    // A script that issued a long search may be stopped with the Pause key; it then gets no answer.
    search.SetPoll([sink] { return !Interpreter::PauseStopsCommand(sink); });
    const std::size_t at = search.Find(text.view());
    if (!search.Stopped())
        ReturnInteger(result, at == TextSearch::npos ? -1 : int(at));
    return 1;
}
