// Building scheme files entry by entry for tests, as another program could
// write them (any layout, any length).
#pragma once

#include "schemes/SchemeFileWriter.h"

#include <cstdint>
#include <string>
#include <vector>

namespace schemetest {

inline std::string Int(int32_t v)
{
    const uint32_t u = uint32_t(v);
    return std::string{char(u), char(u >> 8), char(u >> 16), char(u >> 24)};
}

inline std::string Name(const std::string& text)
{
    std::string f = text.substr(0, 32);
    f.resize(32, '\0');
    return f;
}

inline std::string Placement(int a, int b, int c, int d, int e, int f)
{
    return Int(a) + Int(b) + Int(c) + Int(d) + Int(e) + Int(f);
}

inline std::string Corners()
{
    return Placement(0, 0, 0, 0, 0, 0) + Placement(2, 0, 0, 2, 0, 0);
}

// A width x height image whose pixels all hold the four bytes alpha, b, g, r.
inline std::string Image(int width, int height, const std::string& pixel = std::string("\xff\x10\x20\x30", 4))
{
    std::string data = Int(width) + Int(height) + Corners();
    for (int i = 0; i < width * height; ++i)
        data += pixel;
    return data;
}

inline std::string Hotspot(const std::string& normal, const std::string& over, const std::string& down,
                           const std::string& sound, const std::string& action)
{
    return Corners() + Name(normal) + Name(over) + Name(down) + Name(sound) + Name(sound) + Name(sound) + Name(action);
}

inline std::string Font(const std::string& face, int size)
{
    return Name(face) + Int(size) + Int(0) + Int(1);
}

struct Entry {
    std::string name;
    std::string type;
    std::string data;
};

inline void WriteSchemeFile(const std::string& path, const std::vector<Entry>& entries)
{
    SchemeFileWriter file(path.c_str(), int(entries.size()));
    for (const Entry& e : entries)
        file.AddEntry(e.name.c_str(), e.type.c_str(), DWORD(e.data.size()), e.data.data());
    file.Close();
}

}  // namespace schemetest
