// CStdioFile: a buffered CFile with line-wise text reading and writing.
// Line ends are not translated: WriteString writes "\n" as given, and
// ReadString accepts LF and CR LF.
#pragma once

#include "base/File.h"

#include <cstdio>

class CStdioFile : public CFile {
public:
    CStdioFile() = default;
    // Opens, or throws CFileException*.
    CStdioFile(LPCTSTR fileName, UINT openFlags);
    ~CStdioFile() override;

    BOOL Open(LPCTSTR fileName, UINT openFlags, CFileException* error = nullptr) override;

    // The next line without its line end; FALSE when the file has no more
    // lines (a last line without a line end is still a line).
    BOOL ReadString(CString& line);
    void WriteString(LPCTSTR text);

    UINT Read(void* buffer, UINT count) override;
    void Write(const void* buffer, UINT count) override;
    ULONGLONG Seek(LONGLONG offset, UINT from) override;
    ULONGLONG GetPosition() const override;
    ULONGLONG GetLength() const override;
    void SetLength(ULONGLONG newLength) override;
    // Hands buffered data to the system (not through to the disk).
    void Flush() override;
    void Close() override;
    void Abort() override;

    FILE* m_pStream = nullptr;

private:
    enum class LastUse { none, reading, writing };
    // A stream must be flushed or positioned between reading and writing.
    void SwitchTo(LastUse use);

    LastUse m_lastUse = LastUse::none;
};
