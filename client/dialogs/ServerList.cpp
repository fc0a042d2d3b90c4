/*
 * Turns lines of text into server entries and entries back into lines. Reading is lenient: Read
 * hands each line to ParseLine, which leaves the port to ParsePort, and drops the lines ParseLine
 * turns down. Writing is strict: CheckEntry combines the two validity tests with the port range,
 * so that an accepted entry splits into the same three parts when it is read back. Append does no
 * checking itself, so CheckEntry has to come first.
 */
#include "dialogs/ServerList.h"

#include "base/StdioFile.h"

namespace {

BOOL HasAny(const CString& text, const char* bytes)
{
    for (int i = 0; i < text.GetLength(); ++i) {
        for (const char* b = bytes; *b; ++b) {
            if (text[i] == *b)
                return TRUE;
        }
    }
    return FALSE;
}

// The cast matters where char is signed: a byte such as 0xE9 would otherwise be negative, fall
// below 0x20 and make an accented letter count as a control character.
BOOL HasControl(const CString& text)
{
    for (int i = 0; i < text.GetLength(); ++i) {
        if (static_cast<unsigned char>(text[i]) < 0x20 || text[i] == 0x7F)
            return TRUE;
    }
    return FALSE;
}

}  // namespace

UINT ServerList::ParsePort(const CString& text)
{
    // Five digits at most keep the sum at 99999 or less, so port cannot overflow. "70000" passes
    // the loop and becomes 0 at the end.
    if (text.IsEmpty() || text.GetLength() > 5)
        return 0;
    UINT port = 0;
    for (int i = 0; i < text.GetLength(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return 0;
        port = port * 10 + UINT(text[i] - '0');
    }
    return port <= 65535 ? port : 0;
}

// Splits at the first "/" and then at the first ":" after it: "Home/a.b:7000" gives "Home", "a.b"
// and 7000. Without a ":" the whole rest is the host. The fields may be filled in even when the
// result is FALSE.
BOOL ServerList::ParseLine(const CString& line, Entry& entry)
{
    const int slash = line.Find('/');
    if (slash < 0)
        return FALSE;
    entry.name = line.Left(slash);
    const CString rest = line.Mid(slash + 1);
    const int colon = rest.Find(':');
    entry.host = colon < 0 ? rest : rest.Left(colon);
    entry.port = colon < 0 ? 0 : ParsePort(rest.Mid(colon + 1));
    return entry.name.GetLength() <= kMaxField && entry.host.GetLength() <= kMaxField;
}

BOOL ServerList::Read(const CString& path, std::vector<Entry>& entries)
{
    try {
        CStdioFile file;
        if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite | CFile::typeText))
            return FALSE;
        CString line;
        while (file.ReadString(line)) {
            Entry entry;
            if (ParseLine(line, entry))
                entries.push_back(entry);
        }
    } catch (CFileException* e) {
        e->Delete();
        return FALSE;
    }
    return TRUE;
}

BOOL ServerList::IsValidName(const CString& name)
{
    // A "/" or a line break would split the line elsewhere when it is read back; a tab would
    // cut the row the list shows.
    return !name.IsEmpty() && name.GetLength() <= kMaxField && !HasAny(name, "/\t") && !HasControl(name);
}

BOOL ServerList::IsValidHost(const CString& host)
{
    return host.Find('.') >= 0 && host.GetLength() <= kMaxField && !HasAny(host, "/: ") && !HasControl(host);
}

// Tests name, host and port in that order and reports only the first that fails.
CString ServerList::CheckEntry(const CString& name, const CString& host, UINT port)
{
    if (!IsValidName(name))
        return "The description may not be empty or longer than 255 characters, and may not contain \"/\", tabs or "
               "line breaks.";
    if (!IsValidHost(host))
        return "The server's address needs a \".\" and may not contain \"/\", \":\", blanks or line breaks.";
    if (port < 1 || port > 65535)
        return "The port must be a number from 1 to 65535.";
    return CString();
}

BOOL ServerList::Append(const CString& path, const Entry& entry)
{
    CString line;
    line.Format("%s/%s:%u\r\n", static_cast<const char*>(entry.name), static_cast<const char*>(entry.host),
                entry.port);
    try {
        CFile file;
        // Binary mode, because the line already carries its CR LF; text mode would expand the LF
        // once more.
        if (!file.Open(path, CFile::modeReadWrite | CFile::shareExclusive | CFile::typeBinary))
            return FALSE;
        const ULONGLONG length = file.GetLength();
        // Stepping back one byte from the end needs at least one byte, so an empty file skips the
        // test.
        if (length > 0) {
            char last = 0;
            file.Seek(-1, CFile::end);
            if (file.Read(&last, 1) == 1 && last != '\n')
                line = "\r\n" + line;
        }
        file.SeekToEnd();
        file.Write(static_cast<const char*>(line), UINT(line.GetLength()));
        file.Close();
    } catch (CFileException* e) {
        e->Delete();
        return FALSE;
    }
    return TRUE;
}

CString ServerList::Row(const Entry& entry)
{
    CString row;
    row.Format("%s\t%s:%u", static_cast<const char*>(entry.name), static_cast<const char*>(entry.host), entry.port);
    return row;
}
