// SchemeFileReader: the container of a scheme file, read whole and checked.
// Header "Scheme file 1.0", entry count and body size, then one zlib stream
// holding the entries (32-byte name, 32-byte type, u32 length, data).
#pragma once

#include "base/String.h"
#include "base/Types.h"

#include <cstdint>
#include <vector>

class SchemeFileReader {
public:
    // The largest body (entries unpacked) a scheme file may hold; no scheme
    // comes near it, so a larger size is damage or a trap.
    static constexpr std::uint64_t MaxBody = 256u << 20;
    // What each entry adds to the body besides its data.
    static constexpr std::uint64_t EntryHeader = 68;

    // Throws the reason as a CString when the file cannot be read or is not a
    // sound scheme file: every size is checked against the bytes there are.
    explicit SchemeFileReader(LPCTSTR path);

    int GetCount() const { return int(m_entries.size()); }
    CString GetName(int index) const;
    CString GetType(int index) const;
    DWORD GetLength(int index) const;
    // Inside the reader's body; valid while the reader lives.
    const BYTE* GetData(int index) const;

private:
    struct Entry {
        CString name;
        CString type;
        std::size_t offset;
        DWORD length;
    };
    bool Check(int index) const;

    std::vector<BYTE> m_body;
    std::vector<Entry> m_entries;
};
