// Pieces of module files written out byte by byte, for tests that build a
// module file by hand.
#pragma once

#include "support/MemoryFile.h"

#include <string>

inline std::string Packed(const std::string& text)
{
    return Words({int32_t(text.size())}) + text;
}

// One of the three 100-byte text fields of the header.
inline std::string TextField(const std::string& text)
{
    std::string field(100, '\0');
    field.replace(0, text.size(), text);
    return field;
}

inline std::string ModuleHeader(const char* version)
{
    return std::string("Plumwick/ScriptModule:") + version + '\0';
}

// Script values: a single string or a single integer.
inline std::string StringValue(const std::string& text)
{
    return Words({1, 0}) + Packed(text);
}

inline std::string IntegerValue(int32_t value)
{
    return Words({1, 1, value});
}
