/*
 * Folds case one byte at a time, so comparing needs no lowered copies.
 */
#include "irc/IRCCase.h"

char IRCToLower(char ch)
{
    // The range runs past 'Z': '^' (94) becomes '~' (126).
    if (ch >= 'A' && ch <= '^')
        return char(ch + ('a' - 'A'));
    return ch;
}

bool IRCEqualNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (IRCToLower(a[i]) != IRCToLower(b[i]))
            return false;
    }
    return true;
}
