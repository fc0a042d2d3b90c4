#include "core/ConnectionLog.h"

#include "core/CurrentOutput.h"
#include "irc/MessagePrefs.h"

#include <string>

CString ConnectionLog::FileName(const CTime& start)
{
    CString name;
    name.Format("Log,%s.txt", start.Format("%a %d %H-%M"));
    return name;
}

BOOL ConnectionLog::Open(const CString& path)
{
    m_open = m_file.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::shareDenyWrite) != FALSE;
    return m_open;
}

void ConnectionLog::Received(const CString& line)
{
    if (!m_open)
        return;
    std::string record = line.str();
    record += "\r\n";
    Write(record.data(), int(record.size()));
}

void ConnectionLog::Sent(const CString& wire)
{
    if (!m_open)
        return;
    std::string record = "#>";
    record += wire.str();
    Write(record.data(), int(record.size()));
}

void ConnectionLog::Write(const char* data, int length)
{
    // The file is unbuffered: every record reaches the system at once and
    // outlives a crash of the client, without a disk sync for every line.
    try {
        m_file.Write(data, UINT(length));
    } catch (CFileException* error) {
        error->Delete();
        m_file.Abort();
        m_open = false;
        CString note;
        note.Format("%s! The connection log could not be written (disk full?); logging has stopped.",
                    MessageColour(14));
        WriteToCurrentOutput(note);
    }
}
