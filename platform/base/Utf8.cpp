/*
 * Decodes, checks, cuts and encodes UTF-8 one sequence at a time. DecodeUtf8 takes the length from
 * Utf8SequenceLength and reports malformed text as size 0, and IsValidUtf8 and Utf8Prefix build on
 * that result. AppendUtf8 goes the other way and picks its form by Utf8Length.
 */
#include "base/Utf8.h"

int Utf8SequenceLength(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    // 0x80 to 0xBF only continue a sequence; C0 and C1 could only start overlong forms of ASCII.
    if (lead < 0xC2)
        return 0;
    if (lead < 0xE0)
        return 2;
    if (lead < 0xF0)
        return 3;
    return lead < 0xF5 ? 4 : 0;
}

Utf8Char DecodeUtf8(std::string_view text)
{
    if (text.empty())
        return {};
    const auto lead = static_cast<unsigned char>(text[0]);
    const int size = Utf8SequenceLength(lead);
    // Checked before any further byte is read, so text[1] and the loop stay inside the text.
    if (size == 0 || std::size_t(size) > text.size())
        return {};
    if (size == 1)
        return {lead, 1};
    // The second byte's range rules out overlong forms, surrogates and code points past U+10FFFF.
    const auto second = static_cast<unsigned char>(text[1]);
    unsigned char low = 0x80, high = 0xBF;
    if (lead == 0xE0)
        low = 0xA0;
    else if (lead == 0xED)
        high = 0x9F;
    else if (lead == 0xF0)
        low = 0x90;
    else if (lead == 0xF4)
        high = 0x8F;
    if (second < low || second > high)
        return {};
    // Keeps the lead's payload bits: 5, 4 or 3 for sizes 2, 3 and 4. E2 82 AC starts as 2, becomes
    // 0x82 and ends as 0x20AC.
    char32_t codePoint = lead & (0xFF >> (size + 1));
    for (int i = 1; i < size; ++i) {
        const auto byte = static_cast<unsigned char>(text[std::size_t(i)]);
        if (!IsUtf8Continuation(byte))
            return {};
        codePoint = codePoint << 6 | (byte & 0x3F);
    }
    return {codePoint, size};
}

bool IsValidUtf8(std::string_view text)
{
    std::size_t at = 0;
    while (at < text.size()) {
        // ASCII runs are the common case.
        if (static_cast<unsigned char>(text[at]) < 0x80) {
            ++at;
            continue;
        }
        const int size = DecodeUtf8(text.substr(at)).size;
        if (size == 0)
            return false;
        at += std::size_t(size);
    }
    return true;
}

// Looks back from the cut for a lead byte and cuts before it if its sequence reaches past max.
// With 61 E2 82 AC and max 3 it skips 82, finds E2 at 1 and, as 1 + 3 > 3, returns 1.
std::size_t Utf8Prefix(std::string_view text, std::size_t max)
{
    if (max >= text.size())
        return text.size();
    // A sequence split at max starts at most three bytes before it, with continuation bytes
    // between its lead and the cut.
    for (std::size_t back = 1; back <= 3 && back <= max; ++back) {
        const std::size_t at = max - back;
        const auto byte = static_cast<unsigned char>(text[at]);
        if (IsUtf8Continuation(byte))
            continue;
        const int size = DecodeUtf8(text.substr(at)).size;
        return size > 1 && at + std::size_t(size) > max ? at : max;
    }
    return max;
}

int Utf8Length(char32_t codePoint)
{
    if (codePoint < 0x80)
        return 1;
    if (codePoint < 0x800)
        return 2;
    if (codePoint < 0x10000 || codePoint > 0x10FFFF)
        return 3;  // beyond the range: U+FFFD
    return 4;
}

void AppendUtf8(std::string& out, char32_t codePoint)
{
    // Replaced before the switch, since encoding the value as it stands would write invalid UTF-8.
    if ((codePoint >= 0xD800 && codePoint <= 0xDFFF) || codePoint > 0x10FFFF)
        codePoint = 0xFFFD;
    switch (Utf8Length(codePoint)) {
    case 1:
        out += char(codePoint);
        break;
    case 2:
        out += char(0xC0 | codePoint >> 6);
        out += char(0x80 | (codePoint & 0x3F));
        break;
    case 3:
        out += char(0xE0 | codePoint >> 12);
        out += char(0x80 | (codePoint >> 6 & 0x3F));
        out += char(0x80 | (codePoint & 0x3F));
        break;
    default:
        out += char(0xF0 | codePoint >> 18);
        out += char(0x80 | (codePoint >> 12 & 0x3F));
        out += char(0x80 | (codePoint >> 6 & 0x3F));
        out += char(0x80 | (codePoint & 0x3F));
        break;
    }
}
