/*
 * Works out what an edit control should insert from a typed character or the line's leading
 * spaces, keeping no state.
 */
#include "windows/PlumEditKeys.h"

#include <algorithm>

namespace {

constexpr int kMaxLine = 512;

int LeadingSpaces(const CString& line, int length)
{
    int n = 0;
    while (n < length && line[n] == ' ')
        ++n;
    return n;
}

}  // namespace

char PlumEditKeys::FormattingCode(UINT ch)
{
    switch (ch) {
    case 2: return 2;
    case 9: return 31;
    case 11: return 3;
    case 18: return 22;
    case 19: return 15;
    default: return 0;
    }
}

int PlumEditKeys::IndentAfterEnter(const CString& line)
{
    const int length = std::min(line.GetLength(), kMaxLine);
    // Four spaces and a brace give 2; one space and a brace give -1, raised to 0 below.
    int n = LeadingSpaces(line, length);
    if (n < length && line[n] == '}')
        n -= 2;
    // A closing brace at the start of the line cannot take the indent below nothing.
    return std::max(n, 0);
}

int PlumEditKeys::SpacesBeforeBrace(const CString& line)
{
    const int length = std::min(line.GetLength(), kMaxLine);
    // On an empty or blank line the count equals length, so nothing is added.
    return LeadingSpaces(line, length) < length ? 2 : 0;
}
