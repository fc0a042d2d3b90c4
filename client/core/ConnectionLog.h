// The connection log: every received line as it came, every sent line after
// "#>", nothing else. One file per run, named after the time the client
// started ("Log,Mon 05 14-03.txt").
#pragma once

#include "base/File.h"
#include "base/String.h"
#include "base/Time.h"

class ConnectionLog {
public:
    // "Log,%s.txt" with the time as "%a %d %H-%M".
    static CString FileName(const CTime& start);

    // Creates the file anew (an existing one is emptied). FALSE, with the log
    // closed, when it cannot be opened; writes are then skipped.
    BOOL Open(const CString& path);
    BOOL IsOpen() const { return m_open; }

    // The line and CR LF.
    void Received(const CString& line);
    // "#>" and the line as it went out, its CR LF included.
    void Sent(const CString& wire);

private:
    void Write(const char* data, int length);

    CFile m_file;
    bool m_open = false;
};
