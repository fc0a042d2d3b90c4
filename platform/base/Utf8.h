// UTF-8 in the program's byte strings. Text is bytes: where they are valid UTF-8 (what today's
// peers send) they stand for the characters they encode, otherwise each byte is a code page 1252
// character. These are the rules every layer asks: whether a run is valid, where its characters
// start and end, and where a cut may fall without splitting one.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

inline bool IsUtf8Continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The bytes of a sequence that starts with lead: 1 for ASCII, 2 to 4 for a lead byte, 0 for a
// byte that starts none (a continuation byte, C0, C1 and F5 to FF).
int Utf8SequenceLength(unsigned char lead);

struct Utf8Char {
    char32_t codePoint = 0;
    int size = 0;  // bytes taken; 0 when the text does not start with a valid sequence
};

// The character text starts with. Overlong forms, surrogates, code points beyond U+10FFFF and
// sequences cut short are not valid.
Utf8Char DecodeUtf8(std::string_view text);

bool IsValidUtf8(std::string_view text);

// The length of the longest prefix of at most max bytes that splits no valid sequence. Bytes
// that are no part of one (code page 1252 text) may be cut anywhere.
std::size_t Utf8Prefix(std::string_view text, std::size_t max);

// A code point's bytes; one that has none (a surrogate, beyond U+10FFFF) gives U+FFFD's.
void AppendUtf8(std::string& out, char32_t codePoint);
int Utf8Length(char32_t codePoint);
