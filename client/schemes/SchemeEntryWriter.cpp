/*
 * Collects an entry's fields in m_data, in call order, and WriteTo hands them over as one block.
 * The layouts mirror SchemeEntryReader, so a change to either must be made in both.
 */
#include "schemes/SchemeEntryWriter.h"

#include "schemes/SchemeFileWriter.h"

#include <algorithm>

void SchemeEntryWriter::U32(DWORD value)
{
    for (int i = 0; i < 4; ++i)
        m_data.push_back(BYTE(value >> (8 * i)));
}

void SchemeEntryWriter::Name(const CString& text)
{
    const std::size_t at = m_data.size();
    // The zero fill pads short names; longer ones are cut to 32 bytes and have no NUL.
    m_data.resize(at + 32, 0);
    std::copy_n(text.c_str(), std::min(text.GetLength(), 32), m_data.begin() + at);
}

void SchemeEntryWriter::String(const CString& text)
{
    // The extra byte is the closing NUL.
    Bytes(text.c_str(), std::size_t(text.GetLength()) + 1);
}

void SchemeEntryWriter::Placement(const CSchemePlacement& placement)
{
    int v[6];
    placement.Get(v);
    for (int x : v)
        Int(x);
}

void SchemeEntryWriter::Bytes(const void* data, std::size_t count)
{
    const BYTE* p = static_cast<const BYTE*>(data);
    m_data.insert(m_data.end(), p, p + count);
}

void SchemeEntryWriter::WriteTo(SchemeFileWriter& file, const CString& name, const char* type) const
{
    file.AddEntry(name, type, DWORD(m_data.size()), m_data.data());
}
