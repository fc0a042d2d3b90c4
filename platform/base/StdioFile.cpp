/*
 * Layers a stdio stream over the descriptor that CFile opens, so line and block transfers share
 * one buffer and one position. Once open, the stream owns the descriptor: it is closed through
 * fclose, and m_hFile is then reset so that it is not closed twice. Reads and writes first pass
 * through SwitchTo, which remembers the last direction and does the flush or seek that C requires
 * when it changes.
 */
#include "base/StdioFile.h"

#include "base/LastError.h"

#include <cerrno>
#include <cstdlib>

CStdioFile::CStdioFile(LPCTSTR fileName, UINT openFlags)
{
    CFileException error;
    if (!Open(fileName, openFlags, &error))
        throw new CFileException(error.m_cause, error.m_lOsError, error.m_strFileName);
}

CStdioFile::~CStdioFile()
{
    // Abort ignores the result of fclose, whereas Close could throw out of the destructor.
    CStdioFile::Abort();
}

BOOL CStdioFile::Open(LPCTSTR fileName, UINT openFlags, CFileException* error)
{
    if (m_pStream || m_hFile != hFileNull) Abort();
    if (!CFile::Open(fileName, openFlags, error)) return FALSE;
    // The low two bits select the access mode. Unlike fopen, fdopen with "w" does not truncate, so
    // the mode chosen here leaves existing content alone.
    const char* mode = (openFlags & 0x3) == modeWrite ? "w" : (openFlags & 0x3) == modeReadWrite ? "r+" : "r";
    m_pStream = fdopen(m_hFile, mode);
    if (!m_pStream) {
        // Saved before the cleanup below, which may change errno.
        const DWORD code = ErrnoToError(errno);
        CFile::Abort();
        SetLastError(code);
        if (error) {
            error->m_cause = CFileException::OsErrorToCause(LONG(code));
            error->m_lOsError = LONG(code);
            error->m_strFileName = fileName;
        }
        return FALSE;
    }
    m_lastUse = LastUse::none;
    return TRUE;
}

void CStdioFile::SwitchTo(LastUse use)
{
    if (m_lastUse == LastUse::writing && use != LastUse::writing) {
        if (fflush(m_pStream) != 0) ThrowErrno(errno);
    } else if (m_lastUse == LastUse::reading && use == LastUse::writing) {
        // A seek by zero keeps the position but meets the rule that output may not directly follow
        // input.
        if (fseeko(m_pStream, 0, SEEK_CUR) != 0) ThrowErrno(errno);
    }
    m_lastUse = use;
}

BOOL CStdioFile::ReadString(CString& line)
{
    CheckOpen();
    SwitchTo(LastUse::reading);
    char* buffer = nullptr;
    std::size_t capacity = 0;
    // Cleared so that a stale code is not reported; EIO stands in if a failed read sets none.
    errno = 0;
    const ssize_t length = getline(&buffer, &capacity, m_pStream);
    if (length < 0) {
        const int e = errno;
        std::free(buffer);
        if (ferror(m_pStream)) {
            clearerr(m_pStream);
            ThrowErrno(e ? e : EIO);
        }
        line.Empty();
        return FALSE;
    }
    std::size_t size = std::size_t(length);
    if (size > 0 && buffer[size - 1] == '\n') --size;
    // The length test holds only when a LF was just removed: "ab\r\n" shrinks from 4 to 2, while a
    // final "ab\r" keeps its 3 bytes.
    if (size > 0 && buffer[size - 1] == '\r' && std::size_t(length) > size) --size;
    line = CString(std::string(buffer, size));
    std::free(buffer);
    return TRUE;
}

void CStdioFile::WriteString(LPCTSTR text)
{
    CheckOpen();
    if (!text) return;
    SwitchTo(LastUse::writing);
    if (fputs(text, m_pStream) == EOF) ThrowErrno(errno);
}

UINT CStdioFile::Read(void* buffer, UINT count)
{
    CheckOpen();
    SwitchTo(LastUse::reading);
    const std::size_t got = fread(buffer, 1, count, m_pStream);
    if (got < count && ferror(m_pStream)) {
        const int e = errno;
        clearerr(m_pStream);
        ThrowErrno(e ? e : EIO);
    }
    return UINT(got);
}

void CStdioFile::Write(const void* buffer, UINT count)
{
    CheckOpen();
    SwitchTo(LastUse::writing);
    if (fwrite(buffer, 1, count, m_pStream) != count) {
        const int e = errno;
        clearerr(m_pStream);
        ThrowErrno(e ? e : EIO);
    }
}

ULONGLONG CStdioFile::Seek(LONGLONG offset, UINT from)
{
    CheckOpen();
    SwitchTo(LastUse::none);
    const int whence = from == current ? SEEK_CUR : from == end ? SEEK_END : SEEK_SET;
    if (fseeko(m_pStream, off_t(offset), whence) != 0) {
        // EINVAL here means the target lies before the start of the file, which gets its own
        // cause.
        if (errno != EINVAL) ThrowErrno(errno);
        SetLastError(ERROR_NEGATIVE_SEEK);
        throw new CFileException(CFileException::badSeek, LONG(ERROR_NEGATIVE_SEEK), m_strFileName);
    }
    return GetPosition();
}

ULONGLONG CStdioFile::GetPosition() const
{
    CheckOpen();
    const off_t position = ftello(m_pStream);
    if (position < 0) ThrowErrno(errno);
    return ULONGLONG(position);
}

ULONGLONG CStdioFile::GetLength() const
{
    CheckOpen();
    // Bytes still in the buffer are not yet part of the length the base class sees.
    if (m_lastUse == LastUse::writing && fflush(m_pStream) != 0) ThrowErrno(errno);
    return CFile::GetLength();
}

void CStdioFile::SetLength(ULONGLONG newLength)
{
    CheckOpen();
    SwitchTo(LastUse::none);
    CFile::SetLength(newLength);
}

void CStdioFile::Flush()
{
    CheckOpen();
    if (fflush(m_pStream) != 0) ThrowErrno(errno);
}

void CStdioFile::Close()
{
    if (!m_pStream) {
        CFile::Close();
        return;
    }
    // Both members are cleared first because fclose ends the stream even when it fails; after a
    // throw the object already counts as closed.
    FILE* stream = m_pStream;
    m_pStream = nullptr;
    m_hFile = hFileNull;
    if (fclose(stream) != 0) ThrowErrno(errno);
}

void CStdioFile::Abort()
{
    if (m_pStream) {
        fclose(m_pStream);
        m_pStream = nullptr;
        m_hFile = hFileNull;
    }
    CFile::Abort();
}
