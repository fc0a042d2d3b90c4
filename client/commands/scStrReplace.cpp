#include "commands/scStrReplace.h"

#include "core/TextSearch.h"
#include "irc/MessagePrefs.h"
#include "script/Interpreter.h"
#include "script/Variable.h"

#include <string>
#include <string_view>
#include <utility>

namespace {

// Each occurrence may grow the text by the whole replacement, so a short call could ask for
// gigabytes; a text is never grown beyond this.
const long long MaxResultLength = 4 << 20;

}  // namespace

C_scStrReplace::C_scStrReplace()
    : CSlashCommand("StrReplace", {argText, argText, argText}, "(Script command, see help)")
{
}

int C_scStrReplace::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                            CVariable* result)
{
    CVariable parsed[3];
    if (!ParseEveryArgument(words, channel, nick, parsed))
        return 0;
    // Left to right, without overlap; the replacement is never searched again. An empty search
    // text occurs nowhere, so the text comes back unchanged.
    const CString text = parsed[0].GetString();
    const CString search = parsed[1].GetString();
    const CString replacement = parsed[2].GetString();
    const std::string_view rest = text.view();
    TextSearch finder(search.view());
    // A script that issued a long replacement may be stopped with the Pause key; it then gets no answer.
    finder.SetPoll([sink] { return !Interpreter::PauseStopsCommand(sink); });
    long long occurrences = 0;
    if (!search.IsEmpty()) {
        for (std::size_t at = finder.Find(rest); at != TextSearch::npos; at = finder.Find(rest, at + finder.Length()))
            ++occurrences;
    }
    if (finder.Stopped())
        return 1;
    const long long length = text.GetLength() + occurrences * (replacement.GetLength() - search.GetLength());
    if (length > MaxResultLength && length > text.GetLength()) {
        CString line;
        line.Format("%s! StrReplace would make a text of %lld bytes, more than %lld; the text is left as it was.",
                    MessageColour(14), length, MaxResultLength);
        Print(sink, line);
        ReturnString(result, text);
        return 1;
    }
    std::string out;
    out.reserve(std::size_t(length));
    std::size_t from = 0;
    for (long long i = 0; i < occurrences; ++i) {
        const std::size_t at = finder.Find(rest, from);
        if (at == TextSearch::npos)
            return 1;
        out.append(rest.substr(from, at - from));
        out += replacement.str();
        from = at + finder.Length();
    }
    out.append(rest.substr(from));
    ReturnString(result, CString(std::move(out)));
    return 1;
}
