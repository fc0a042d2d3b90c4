/*
 * Changes case by moving letters of one range a fixed distance, working on a copy so that the
 * caller's text stays as it was.
 */
#include "commands/AsciiCase.h"

#include <string>
#include <utility>

namespace {

CString Shifted(const CString& text, char first, char last, char to)
{
    std::string out = text.str();
    for (char& ch : out) {
        if (ch >= first && ch <= last)
            ch = char(ch - first + to);
    }
    return CString(std::move(out));
}

}  // namespace

CString AsciiUpper(const CString& text)
{
    return Shifted(text, 'a', 'z', 'A');
}

CString AsciiLower(const CString& text)
{
    return Shifted(text, 'A', 'Z', 'a');
}
