// SchemeEntryWriter: builds the data of one scheme file entry, field by field.
#pragma once

#include "base/String.h"
#include "base/Types.h"
#include "schemes/SchemePlacement.h"

#include <vector>

class SchemeFileWriter;

class SchemeEntryWriter {
public:
    void Int(int value) { U32(DWORD(value)); }
    void U32(DWORD value);
    // A 32-byte field, NUL-padded; longer text is cut.
    void Name(const CString& text);
    // The text and its NUL.
    void String(const CString& text);
    void Placement(const CSchemePlacement& placement);
    void Bytes(const void* data, std::size_t count);

    void WriteTo(SchemeFileWriter& file, const CString& name, const char* type) const;

private:
    std::vector<BYTE> m_data;
};
