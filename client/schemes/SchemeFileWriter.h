// SchemeFileWriter: writes the container of a scheme file. The entries are
// kept in memory and compressed at Close; the file replaces the old one only
// when complete, so a failed save loses nothing.
#pragma once

#include "base/FileReplacement.h"
#include "base/String.h"
#include "base/Types.h"

#include <vector>

class SchemeFileWriter {
public:
    // Throws "Failed to create scheme file" when the file cannot be made.
    SchemeFileWriter(LPCTSTR path, int entryCount);
    // Without Close, the old file stays as it was.
    ~SchemeFileWriter() = default;
    SchemeFileWriter(const SchemeFileWriter&) = delete;
    SchemeFileWriter& operator=(const SchemeFileWriter&) = delete;

    // Names and types hold at most 32 characters.
    void AddEntry(const CString& name, const CString& type, DWORD length, const void* data);
    // Compresses, writes and puts the file in place; throws the reason.
    void Close();

private:
    FileReplacement m_file;
    int m_declared;
    int m_added = 0;
    bool m_open = false;
    std::vector<BYTE> m_body;
};
