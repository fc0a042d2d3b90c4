/*
 * Removes colour codes from text, and guards text that will follow one so that its own digits are
 * not taken for colours.
 */
#include "irc/ColourCodes.h"

#include <string>
#include <string_view>

CString AfterColourCode(const CString& text)
{
    const auto digit = [&](int i) { return i < text.GetLength() && text[i] >= '0' && text[i] <= '9'; };
    // A comma counts only with a digit behind it: ",5" gets the pair, ",x" does not.
    if (digit(0) || (!text.IsEmpty() && text[0] == ',' && digit(1)))
        return "\x02\x02" + text;
    return text;
}

void StripColourCodes(CString& text)
{
    if (text.Find('\x03') < 0)
        return;
    const std::string_view in = text.view();
    auto digit = [&](std::size_t i) { return i < in.size() && in[i] >= '0' && in[i] <= '9'; };
    std::string out;
    out.reserve(in.size());
    for (std::size_t i = 0; i < in.size();) {
        if (in[i] != '\x03') {
            out += in[i++];
            continue;
        }
        ++i;
        for (int n = 0; n < 2 && digit(i); ++n)
            ++i;
        // "\x03" "4,x" keeps ",x".
        if (i < in.size() && in[i] == ',' && digit(i + 1)) {
            ++i;
            for (int n = 0; n < 2 && digit(i); ++n)
                ++i;
        }
    }
    // in views text's own buffer, so text is replaced only after the scan.
    text = CString(std::move(out));
}
