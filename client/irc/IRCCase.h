// Nicknames compare as servers compare them (the "rfc1459" case mapping): without regard to
// case, where "[", "\", "]" and "^" are the capitals of "{", "|", "}" and "~". Bytes from 0x80
// on are compared as they are.
#pragma once

#include <string_view>

char IRCToLower(char ch);
bool IRCEqualNoCase(std::string_view a, std::string_view b);
