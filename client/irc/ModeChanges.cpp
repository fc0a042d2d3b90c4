/*
 * Splits a MODE line into words and pairs its mode letters with their parameters.
 */
#include "irc/ModeChanges.h"

#include <cstring>

std::vector<ModeChange> ParseModeChanges(const CString& modes, const std::vector<CString>& params)
{
    std::vector<ModeChange> changes;
    std::size_t next = 0;
    // Letters before any sign count as set.
    bool on = true;
    for (const char ch : modes.view()) {
        if (ch == '+' || ch == '-') {
            on = ch == '+';
            continue;
        }
        ModeChange change;
        change.letter = ch;
        change.on = on;
        // With "+o-k+v" and alice, key, bob, each letter takes the next word. "-l" takes none, so
        // the following letter's word stays in step.
        const bool takes = std::strchr("beIqaohvk", ch) != nullptr || (ch == 'l' && on);
        if (takes && next < params.size())
            change.param = params[next++];
        changes.push_back(std::move(change));
    }
    return changes;
}

std::vector<CString> ModeWords(const CString* first, int count, const CString& trailing)
{
    std::vector<CString> words;
    for (int i = 0; i < count && !first[i].IsEmpty(); ++i)
        words.push_back(first[i]);
    if (!trailing.IsEmpty())
        words.push_back(trailing);
    return words;
}
