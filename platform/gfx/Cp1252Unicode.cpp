/*
 * Converts between code page 1252 bytes, code points and UTF-8, with one table for 0x80-0x9F and
 * plain value copies for the other bytes.
 */
#include "gfx/Cp1252Unicode.h"

namespace {

// 0x80-0x9F; the rest of the code page is ISO 8859-1.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

} // namespace

char32_t Cp1252ToUnicode(BYTE ch)
{
    return ch >= 0x80 && ch < 0xA0 ? char32_t(kHigh[ch - 0x80]) : char32_t(ch);
}

int UnicodeToCp1252(char32_t codePoint)
{
    // 0x80-0x9F is left to the table search: 0x20AC is found at index 0 and gives 0x80, while 0x80
    // itself is not in the table and gives -1.
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint < 0x100))
        return int(codePoint);
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == codePoint)
            return 0x80 + i;
    return -1;
}

Utf8Char ShownChar(std::string_view text, bool utf8)
{
    if (text.empty())
        return {};
    if (utf8) {
        const Utf8Char decoded = DecodeUtf8(text);
        if (decoded.size > 0)
            return decoded;
    }
    // Also reached when the UTF-8 decoder reports size 0, so a caller stepping by size still moves
    // on one byte.
    return {Cp1252ToUnicode(BYTE(text[0])), 1};
}

std::string Utf8FromCp1252(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        AppendUtf8(out, Cp1252ToUnicode(BYTE(c)));
    return out;
}

std::string DesktopUtf8(std::string_view text)
{
    return IsValidUtf8(text) ? std::string(text) : Utf8FromCp1252(text);
}

std::string TypedCharBytes(UINT ch)
{
    const char32_t codePoint = ch < 0x100 ? Cp1252ToUnicode(BYTE(ch)) : char32_t(ch);
    // Surrogates and values above 0x10FFFF have no UTF-8 form.
    if (codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return {};
    std::string bytes;
    AppendUtf8(bytes, codePoint);
    return bytes;
}
