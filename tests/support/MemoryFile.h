// A file held in memory, so that tests can write exact bytes and read them back.
#pragma once

#include "base/File.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>

class MemoryFile : public CFile {
public:
    MemoryFile() = default;
    explicit MemoryFile(std::string bytes) : m_bytes(std::move(bytes)) {}

    UINT Read(void* buffer, UINT count) override
    {
        UINT n = UINT(std::min<std::size_t>(count, m_bytes.size() - m_pos));
        std::memcpy(buffer, m_bytes.data() + m_pos, n);
        m_pos += n;
        return n;
    }
    void Write(const void* buffer, UINT count) override
    {
        m_bytes.append(static_cast<const char*>(buffer), count);
    }
    ULONGLONG GetPosition() const override { return m_pos; }
    ULONGLONG GetLength() const override { return m_bytes.size(); }

    const std::string& Bytes() const { return m_bytes; }

private:
    std::string m_bytes;
    std::size_t m_pos = 0;
};

// 32-bit little-endian words, as module files hold them.
inline std::string Words(std::initializer_list<int32_t> words)
{
    std::string s;
    for (int32_t w : words) {
        uint32_t v = uint32_t(w);
        for (int i = 0; i < 4; ++i)
            s += char((v >> (8 * i)) & 0xFF);
    }
    return s;
}
