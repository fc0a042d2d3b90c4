// SchemeEntryReader: reads the fields of one scheme file entry in order. Every
// read is checked against the bytes that remain; a short entry throws
// "Scheme file corrupt", so nothing is read past an entry's data.
#pragma once

#include "base/String.h"
#include "base/Types.h"
#include "schemes/SchemePlacement.h"

class SchemeEntryReader {
public:
    SchemeEntryReader(const BYTE* data, DWORD length) : m_p(data), m_left(length) {}

    int Int();
    DWORD U32();
    // A 32-byte field, NUL-padded (32 characters have no NUL).
    CString Name();
    // Up to the next NUL, which must come before the end.
    CString String();
    CSchemePlacement Placement();
    // count bytes, where they lie.
    const BYTE* Bytes(DWORD count);

    DWORD Left() const { return m_left; }

    [[noreturn]] static void Corrupt();

private:
    const BYTE* m_p;
    DWORD m_left;
};
