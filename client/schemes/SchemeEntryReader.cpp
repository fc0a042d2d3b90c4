/*
 * Decodes fields by moving one cursor through memory the caller owns. Each read goes through
 * Bytes, the one place that advances, so a field type added here gets its bounds check by using
 * it.
 */
#include "schemes/SchemeEntryReader.h"

#include <cstring>

void SchemeEntryReader::Corrupt()
{
    throw CString("Scheme file corrupt");
}

const BYTE* SchemeEntryReader::Bytes(DWORD count)
{
    if (count > m_left)
        Corrupt();
    const BYTE* at = m_p;
    m_p += count;
    m_left -= count;
    return at;
}

DWORD SchemeEntryReader::U32()
{
    const BYTE* p = Bytes(4);
    // The low byte comes first, whatever the machine: 01 02 00 00 gives 513.
    return DWORD(p[0]) | DWORD(p[1]) << 8 | DWORD(p[2]) << 16 | DWORD(p[3]) << 24;
}

int SchemeEntryReader::Int()
{
    return int(U32());
}

CString SchemeEntryReader::Name()
{
    const char* p = reinterpret_cast<const char*>(Bytes(32));
    return CString(p, int(strnlen(p, 32)));
}

CString SchemeEntryReader::String()
{
    const void* end = std::memchr(m_p, 0, m_left);
    if (!end)
        Corrupt();
    const DWORD length = DWORD(static_cast<const BYTE*>(end) - m_p);
    // The extra byte steps over the NUL, so the next read starts at the following field.
    const char* text = reinterpret_cast<const char*>(Bytes(length + 1));
    return CString(text, int(length));
}

CSchemePlacement SchemeEntryReader::Placement()
{
    int v[6];
    for (int& x : v)
        x = Int();
    CSchemePlacement placement;
    placement.Set(v);
    return placement;
}
