#include "commands/scStrReplace.h"

#include "irc/MessagePrefs.h"
#include "script/Variable.h"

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
    const std::string_view what = search.view();
    long long occurrences = 0;
    if (!what.empty()) {
        for (std::size_t at = rest.find(what); at != std::string_view::npos; at = rest.find(what, at + what.size()))
            ++occurrences;
    }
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
        const std::size_t at = rest.find(what, from);
        out.append(rest.substr(from, at - from));
        out += replacement.str();
        from = at + what.size();
    }
    out.append(rest.substr(from));
    ReturnString(result, CString(std::move(out)));
    return 1;
}
