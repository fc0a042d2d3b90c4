#include "commands/scStrReplace.h"

#include "script/Variable.h"

#include <string_view>
#include <utility>

C_scStrReplace::C_scStrReplace()
    : CSlashCommand("StrReplace", {argText, argText, argText}, "(Script command, see help)")
{
}

int C_scStrReplace::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer*,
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
    std::string_view rest = text.view();
    std::string out;
    if (!search.IsEmpty()) {
        for (std::size_t at = rest.find(search.view()); at != std::string_view::npos; at = rest.find(search.view())) {
            out.append(rest.substr(0, at));
            out += replacement.str();
            rest.remove_prefix(at + search.view().size());
        }
    }
    out.append(rest);
    ReturnString(result, CString(std::move(out)));
    return 1;
}
