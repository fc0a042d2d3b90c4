#include "base/Cp1252.h"

namespace {

// Upper-case partner of a lower-case letter, or 0 when the byte is no lower-case letter.
unsigned char UpperOf(unsigned char c)
{
    if (c >= 'a' && c <= 'z') return c - 32;
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;  // à..þ, not ÷
    switch (c) {
    case 0x9A: return 0x8A;  // š
    case 0x9C: return 0x8C;  // œ
    case 0x9E: return 0x8E;  // ž
    case 0xFF: return 0x9F;  // ÿ
    }
    return 0;
}

unsigned char LowerOf(unsigned char c)
{
    if (c >= 'A' && c <= 'Z') return c + 32;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;  // À..Þ, not ×
    switch (c) {
    case 0x8A: return 0x9A;
    case 0x8C: return 0x9C;
    case 0x8E: return 0x9E;
    case 0x9F: return 0xFF;
    }
    return 0;
}

}  // namespace

char Cp1252HighToUpper(char ch)
{
    unsigned char u = UpperOf(static_cast<unsigned char>(ch));
    return u ? static_cast<char>(u) : ch;
}

char Cp1252HighToLower(char ch)
{
    unsigned char l = LowerOf(static_cast<unsigned char>(ch));
    return l ? static_cast<char>(l) : ch;
}

bool IsCharUpper(char ch) { return LowerOf(static_cast<unsigned char>(ch)) != 0; }
bool IsCharLower(char ch)
{
    // ß (0xDF) and ª º (0xAA, 0xBA) are lower-case letters without an upper-case partner here.
    unsigned char c = static_cast<unsigned char>(ch);
    return UpperOf(c) != 0 || c == 0xDF || c == 0xAA || c == 0xBA || c == 0x83;
}
bool IsCharAlpha(char ch) { return IsCharUpper(ch) || IsCharLower(ch); }
bool IsCharAlphaNumeric(char ch) { return IsCharAlpha(ch) || (ch >= '0' && ch <= '9'); }
