// CFileException: what CFile and CStdioFile throw (by pointer) or fill in.
#pragma once

#include "base/Exception.h"

class CFileException : public CException {
public:
    enum Cause {
        none = 0,
        genericException,
        fileNotFound,
        badPath,
        tooManyOpenFiles,
        accessDenied,
        invalidFile,
        removeCurrentDir,
        directoryFull,
        badSeek,
        hardIO,
        sharingViolation,
        lockViolation,
        diskFull,
        endOfFile,
        generic = genericException,
    };

    explicit CFileException(int cause = none, LONG osError = -1, LPCTSTR fileName = nullptr)
        : m_cause(cause), m_lOsError(osError), m_strFileName(fileName) {}

    // The cause for an error number (as GetLastError gives).
    static int OsErrorToCause(LONG osError);

    using CException::GetErrorMessage;
    // A sentence naming the cause and the file.
    CString GetErrorMessage() const override;

    int m_cause;
    LONG m_lOsError;  // the error number (as GetLastError gives), -1 when none
    CString m_strFileName;
};
