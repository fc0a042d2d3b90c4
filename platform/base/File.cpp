/*
 * Implements CFile on POSIX descriptors. Open maps the path, opens it and keeps both the name as
 * given and the mapped one; reading, writing, seeking and sizing then go through CheckOpen and
 * turn a failed system call into an exception with ThrowErrno. An error travels as an errno value,
 * then as a last-error code that is also stored with SetLastError, and at last as a CFileException
 * cause. Exceptions carry the caller's name for the file, not the mapped one.
 */
#include "base/File.h"

#include "base/FileSystem.h"
#include "base/LastError.h"
#include "base/Path.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace {

int OpenFlagsFor(UINT flags)
{
    int result = O_CLOEXEC;
    // The low two bits choose the access; a value of 3 matches neither case and opens for reading.
    switch (flags & 0x3) {
    case CFile::modeWrite: result |= O_WRONLY; break;
    case CFile::modeReadWrite: result |= O_RDWR; break;
    default: result |= O_RDONLY; break;
    }
    // modeCreateNew and modeNoTruncate have an effect only together with modeCreate. With O_EXCL
    // there is no old content, so O_TRUNC is not needed.
    if (flags & CFile::modeCreate) {
        result |= O_CREAT;
        if (flags & CFile::modeCreateNew) result |= O_EXCL;
        else if (!(flags & CFile::modeNoTruncate)) result |= O_TRUNC;
    }
    if (flags & CFile::modeNoSymlink) result |= O_NOFOLLOW;
    return result;
}

void FillStatus(const struct stat& st, const CString& nativePath, CFileStatus& status)
{
    status.m_ctime = CTime(st.st_ctime);
    status.m_mtime = CTime(st.st_mtime);
    status.m_atime = CTime(st.st_atime);
    status.m_size = ULONGLONG(st.st_size);
    status.m_attribute = CFile::normal;
    if (S_ISDIR(st.st_mode)) status.m_attribute |= CFile::directory;
    // Devices, pipes and sockets: names that hold no data of their own.
    else if (!S_ISREG(st.st_mode)) status.m_attribute |= CFile::system;
    // Asks whether this user may write to the path, whatever access an open descriptor was given.
    if (access(nativePath, W_OK) != 0) status.m_attribute |= CFile::readOnly;
    // realpath allocates its result, hence the free. If it fails, the mapped path serves as the
    // full name.
    if (char* full = realpath(nativePath, nullptr)) {
        status.m_szFullName = full;
        std::free(full);
    } else {
        status.m_szFullName = nativePath;
    }
}

[[noreturn]] void ThrowForPath(int errnoValue, const CString& nativePath, LPCTSTR fileName)
{
    const DWORD code = PathErrnoToError(errnoValue, nativePath);
    SetLastError(code);
    throw new CFileException(CFileException::OsErrorToCause(LONG(code)), LONG(code), fileName);
}

}  // namespace

CFile::CFile(LPCTSTR fileName, UINT openFlags)
{
    // The failure is collected in a local and thrown as a heap copy, because the catcher will call
    // Delete() on it.
    CFileException error;
    if (!Open(fileName, openFlags, &error))
        throw new CFileException(error.m_cause, error.m_lOsError, error.m_strFileName);
}

CFile::~CFile()
{
    // Abort rather than Close, since Close can throw and a destructor must not.
    if (m_hFile != hFileNull) CFile::Abort();
}

BOOL CFile::Open(LPCTSTR fileName, UINT openFlags, CFileException* error)
{
    if (m_hFile != hFileNull) Abort();
    m_strFileName = fileName;
    m_nativePath = MapPath(fileName);
    int e = 0;
    int fd = -1;
    // An empty result from MapPath is reported as a file that does not exist.
    if (m_nativePath.IsEmpty()) {
        e = ENOENT;
    } else {
        fd = open(m_nativePath, OpenFlagsFor(openFlags), 0666);
        if (fd < 0) e = errno;
    }
    struct stat st;
    // open() accepts a folder for reading, so the check has to be made on the descriptor
    // afterwards.
    if (fd >= 0 && fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        close(fd);
        fd = -1;
        e = EISDIR;
    }
    if (fd < 0) {
        const DWORD code = PathErrnoToError(e, m_nativePath);
        SetLastError(code);
        if (error) {
            error->m_cause = CFileException::OsErrorToCause(LONG(code));
            error->m_lOsError = LONG(code);
            error->m_strFileName = fileName;
        }
        return FALSE;
    }
    m_hFile = fd;
    if (error) {
        error->m_cause = CFileException::none;
        error->m_lOsError = 0;
    }
    return TRUE;
}

void CFile::ThrowErrno(int errnoValue) const
{
    DWORD code = ErrnoToError(errnoValue);
    // A descriptor we hold that refuses the call was opened for the other direction.
    if (errnoValue == EBADF && m_hFile != hFileNull) code = ERROR_ACCESS_DENIED;
    SetLastError(code);
    throw new CFileException(CFileException::OsErrorToCause(LONG(code)), LONG(code), m_strFileName);
}

void CFile::CheckOpen() const
{
    // m_hFile is hFileNull here, so ThrowErrno keeps the code for EBADF instead of changing it to
    // access denied.
    if (m_hFile == hFileNull) ThrowErrno(EBADF);
}

UINT CFile::Read(void* buffer, UINT count)
{
    CheckOpen();
    UINT done = 0;
    // One read may return less than asked for. If 10 bytes are wanted and 6 arrive, the next call
    // asks for 4 and stores them at offset 6.
    while (done < count) {
        const ssize_t got = read(m_hFile, static_cast<char*>(buffer) + done, count - done);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) ThrowErrno(errno);
        if (got == 0) break;
        done += UINT(got);
    }
    return done;
}

void CFile::Write(const void* buffer, UINT count)
{
    CheckOpen();
    UINT done = 0;
    while (done < count) {
        const ssize_t put = write(m_hFile, static_cast<const char*>(buffer) + done, count - done);
        if (put < 0 && errno == EINTR) continue;
        if (put < 0) ThrowErrno(errno);
        // Without this, a write that takes no bytes would repeat forever; it is reported as a full
        // disk.
        if (put == 0) ThrowErrno(ENOSPC);
        done += UINT(put);
    }
}

ULONGLONG CFile::Seek(LONGLONG offset, UINT from)
{
    CheckOpen();
    // A value other than current or end counts from the beginning.
    const int whence = from == current ? SEEK_CUR : from == end ? SEEK_END : SEEK_SET;
    const off_t position = lseek(m_hFile, off_t(offset), whence);
    if (position < 0) {
        // whence is valid by now, so EINVAL points to the resulting position being out of range.
        if (errno != EINVAL) ThrowErrno(errno);
        SetLastError(ERROR_NEGATIVE_SEEK);
        throw new CFileException(CFileException::badSeek, LONG(ERROR_NEGATIVE_SEEK), m_strFileName);
    }
    return ULONGLONG(position);
}

ULONGLONG CFile::GetPosition() const
{
    CheckOpen();
    // Moving by 0 from the current position reports it without changing it.
    const off_t position = lseek(m_hFile, 0, SEEK_CUR);
    if (position < 0) ThrowErrno(errno);
    return ULONGLONG(position);
}

ULONGLONG CFile::GetLength() const
{
    CheckOpen();
    struct stat st;
    if (fstat(m_hFile, &st) != 0) ThrowErrno(errno);
    return ULONGLONG(st.st_size);
}

void CFile::SetLength(ULONGLONG newLength)
{
    CheckOpen();
    // A larger length would turn negative when converted to the signed off_t.
    if (newLength > ULONGLONG(INT64_MAX)) ThrowErrno(EFBIG);
    while (ftruncate(m_hFile, off_t(newLength)) != 0) {
        if (errno != EINTR) ThrowErrno(errno);
    }
}

void CFile::Flush()
{
    CheckOpen();
    // Flushing a read-only descriptor is a harmless no-op elsewhere; EINVAL means
    // a file kind that cannot be synced (a pipe, a terminal).
    if (fdatasync(m_hFile) != 0 && errno != EINVAL && errno != EROFS) ThrowErrno(errno);
}

void CFile::Close()
{
    if (m_hFile == hFileNull) return;
    const int fd = m_hFile;
    // Cleared before close(), so that if this throws the object already counts as closed and the
    // destructor does not close the same number again, which may by then belong to another file.
    m_hFile = hFileNull;
    // close() is not retried after EINTR: the descriptor is gone either way.
    if (close(fd) != 0 && errno != EINTR) ThrowErrno(errno);
}

void CFile::Abort()
{
    if (m_hFile == hFileNull) return;
    close(m_hFile);
    m_hFile = hFileNull;
}

CString CFile::GetFileName() const
{
    // With no separator, last stays -1 and Mid(0) gives the whole name. "C:\a\b.txt" gives
    // "b.txt", and a path ending in a separator gives an empty name.
    int last = -1;
    for (int i = 0; i < m_strFileName.GetLength(); ++i) {
        const char c = m_strFileName[i];
        if (c == '\\' || c == '/' || c == ':') last = i;
    }
    return m_strFileName.Mid(last + 1);
}

CString CFile::GetFileTitle() const
{
    const CString name = GetFileName();
    const int dot = name.ReverseFind('.');
    // A dot in first place starts a name, not an extension: ".profile" stays whole, while
    // "a.tar.gz" gives "a.tar".
    return dot > 0 ? name.Left(dot) : name;
}

BOOL CFile::GetStatus(CFileStatus& status) const
{
    if (m_hFile == hFileNull) return FALSE;
    struct stat st;
    if (fstat(m_hFile, &st) != 0) {
        SetLastErrorFromErrno(errno);
        return FALSE;
    }
    FillStatus(st, m_nativePath, status);
    return TRUE;
}

BOOL CFile::GetStatus(LPCTSTR fileName, CFileStatus& status)
{
    const CString native = MapPath(fileName);
    struct stat st;
    if (native.IsEmpty() || stat(native, &st) != 0) {
        // For an empty path stat was not called and errno may be left from something else, so
        // ENOENT stands in.
        SetLastErrorForPath(native.IsEmpty() ? ENOENT : errno, native);
        return FALSE;
    }
    FillStatus(st, native, status);
    return TRUE;
}

void CFile::Remove(LPCTSTR fileName)
{
    const CString native = MapPath(fileName);
    if (unlink(native) != 0) ThrowForPath(errno, native, fileName);
}

void CFile::Rename(LPCTSTR oldName, LPCTSTR newName)
{
    if (MoveFile(oldName, newName)) return;
    // Read at once, before another call can replace it. The exception names the old path even when
    // the new one is the cause.
    const DWORD code = GetLastError();
    throw new CFileException(CFileException::OsErrorToCause(LONG(code)), LONG(code), oldName);
}
