#include "commands/scStrSplit.h"

#include "core/TextSearch.h"
#include "script/Interpreter.h"
#include "script/ScriptChain.h"
#include "script/Variable.h"

#include <string_view>
#include <vector>

C_scStrSplit::C_scStrSplit()
    : CSlashCommand("StrSplit", {argText, argText}, "(Script command, see help)")
{
}

int C_scStrSplit::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                          CVariable* result)
{
    CVariable parsed[2];
    if (!ParseEveryArgument(words, channel, nick, parsed))
        return 0;
    const CString separator = parsed[0].GetString();
    const CString text = parsed[1].GetString();
    const std::string_view all = text.view();
    TextSearch search(separator.view());
    // A script that issued a long split may be stopped with the Pause key; it then gets no answer.
    search.SetPoll([sink] { return !Interpreter::PauseStopsCommand(sink); });
    // The pieces make an array, which holds no more than any other array of a script.
    const std::size_t limit = std::size_t(Interpreter::ElementLimit());
    std::vector<CString> pieces;
    const auto add = [&](std::string_view piece) {
        if (pieces.size() >= limit)
            return false;
        pieces.emplace_back(piece);
        return true;
    };
    // An empty separator occurs nowhere: the text is one piece.
    std::size_t from = 0;
    bool fits = true;
    if (!separator.IsEmpty()) {
        for (std::size_t at = search.Find(all, from); at != TextSearch::npos && fits; at = search.Find(all, from)) {
            fits = add(all.substr(from, at - from));
            from = at + search.Length();
        }
    }
    if (search.Stopped())
        return 1;
    if (fits && from < all.size())
        fits = add(all.substr(from));
    if (!fits) {
        if (!ScriptChain::Fail(sink, Interpreter::TooManyElements()))
            Print(sink, Interpreter::TooManyElements());
        return 1;
    }
    ReturnStrings(result, pieces);
    return 1;
}
