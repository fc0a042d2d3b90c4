// Character classes and case mapping of code page 1252, the client's 8-bit character set.
#pragma once

// Bytes from 0x80 on; plain ASCII is mapped inline below, as the parsers fold every command,
// nick and key through these.
char Cp1252HighToUpper(char ch);
char Cp1252HighToLower(char ch);

inline char Cp1252ToUpper(char ch)
{
    if (ch >= 'a' && ch <= 'z')
        return char(ch - ('a' - 'A'));
    return static_cast<unsigned char>(ch) < 0x80 ? ch : Cp1252HighToUpper(ch);
}

inline char Cp1252ToLower(char ch)
{
    if (ch >= 'A' && ch <= 'Z')
        return char(ch + ('a' - 'A'));
    return static_cast<unsigned char>(ch) < 0x80 ? ch : Cp1252HighToLower(ch);
}

bool IsCharAlpha(char ch);
bool IsCharAlphaNumeric(char ch);
bool IsCharUpper(char ch);
bool IsCharLower(char ch);
