#include "commands/scStrSplit.h"

#include "script/Variable.h"

#include <string_view>
#include <vector>

C_scStrSplit::C_scStrSplit()
    : CSlashCommand("StrSplit", {argText, argText}, "(Script command, see help)")
{
}

int C_scStrSplit::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer*,
                          CVariable* result)
{
    CVariable parsed[2];
    if (!ParseEveryArgument(words, channel, nick, parsed))
        return 0;
    // An empty separator occurs nowhere: the text is one piece.
    const CString separator = parsed[0].GetString();
    const CString text = parsed[1].GetString();
    std::string_view rest = text.view();
    std::vector<CString> pieces;
    if (!separator.IsEmpty()) {
        for (std::size_t at = rest.find(separator.view()); at != std::string_view::npos;
             at = rest.find(separator.view())) {
            pieces.emplace_back(rest.substr(0, at));
            rest.remove_prefix(at + separator.view().size());
        }
    }
    if (!rest.empty())
        pieces.emplace_back(rest);
    ReturnStrings(result, pieces);
    return 1;
}
