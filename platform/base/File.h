// CFile: an unbuffered file. Paths go through MapPath; sizes and positions are
// 64-bit. Open reports failure by return value; every other failing call
// throws a heap-allocated CFileException* (the catcher calls Delete()).
#pragma once

#include "base/FileException.h"
#include "base/FileStatus.h"
#include "base/Int64.h"
#include "base/String.h"

class CFile {
public:
    enum OpenFlags : UINT {
        modeRead = 0x0,
        modeWrite = 0x1,
        modeReadWrite = 0x2,
        // Sharing is advisory here: accepted and not enforced.
        shareCompat = 0x0,
        shareDenyNone = 0x10,
        shareDenyRead = 0x20,
        shareDenyWrite = 0x40,
        shareExclusive = 0x60,
        modeNoInherit = 0x100,  // files are never inherited by started programs anyway
        modeCreate = 0x200,     // creates, or empties an existing file ...
        modeNoTruncate = 0x400, // ... unless this is given too
        // With modeCreate: fails (ERROR_FILE_EXISTS) when the file exists, so that nothing
        // already there is ever opened.
        modeCreateNew = 0x2000,
        // Fails when the path's last component is a symbolic link, so that a write never
        // lands on the file a link points to.
        modeNoSymlink = 0x4000,
        // No line-end translation on this system; the flags are accepted.
        typeText = 0x800,
        typeBinary = 0x1000,
    };
    enum Attribute : BYTE {
        normal = 0x0,
        readOnly = 0x1,
        hidden = 0x2,
        system = 0x4,   // no file of data: a device, a pipe or a socket
        volume = 0x8,
        directory = 0x10,
        archive = 0x20,
    };
    enum SeekPosition : UINT { begin = 0, current = 1, end = 2 };
    static constexpr int hFileNull = -1;

    CFile() = default;
    // Opens, or throws CFileException*.
    CFile(LPCTSTR fileName, UINT openFlags);
    virtual ~CFile();
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    // Closes a file still open first. A folder cannot be opened (accessDenied).
    // On failure: FALSE, the last error set and, when given, error filled in.
    virtual BOOL Open(LPCTSTR fileName, UINT openFlags, CFileException* error = nullptr);

    // Returns the bytes read: fewer than count only at the end of the file.
    virtual UINT Read(void* buffer, UINT count);
    virtual void Write(const void* buffer, UINT count);
    // Returns the new position; a position before the start throws badSeek.
    virtual ULONGLONG Seek(LONGLONG offset, UINT from);
    void SeekToBegin() { Seek(0, begin); }
    ULONGLONG SeekToEnd() { return Seek(0, end); }
    virtual ULONGLONG GetPosition() const;
    virtual ULONGLONG GetLength() const;
    virtual void SetLength(ULONGLONG newLength);
    // Writes the file's data through to the disk.
    virtual void Flush();
    virtual void Close();
    // Closes without throwing.
    virtual void Abort();

    // The path as given to Open, its last component, and that without its extension.
    CString GetFilePath() const { return m_strFileName; }
    CString GetFileName() const;
    CString GetFileTitle() const;

    BOOL GetStatus(CFileStatus& status) const;
    // FALSE when the path does not exist.
    static BOOL GetStatus(LPCTSTR fileName, CFileStatus& status);
    // Both throw CFileException* on failure. Rename never replaces a file.
    static void Remove(LPCTSTR fileName);
    static void Rename(LPCTSTR oldName, LPCTSTR newName);

    int m_hFile = hFileNull;

protected:
    // Throws the exception for a failed call on this file.
    [[noreturn]] void ThrowErrno(int errnoValue) const;
    void CheckOpen() const;

    CString m_strFileName;
    CString m_nativePath;
};
