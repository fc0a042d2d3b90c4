// ServerList: the known servers of "Servers.List" in the program folder, which the preferences'
// "Servers" page lists and copies into its three slots. Each line is name, "/", host, ":", port,
// CR LF (LF alone reads too); lines without a "/" are skipped. The file ships with the program
// and users bring their own, so it is read as outside input: a field longer than 255 bytes skips
// its line and a port outside 1-65535 (or no number) counts as 0, which leaves the row listed
// but not copyable. The client only ever appends to it.
#pragma once

#include "base/String.h"
#include "base/Types.h"

#include <vector>

class ServerList {
public:
    static constexpr int kMaxField = 255;

    struct Entry {
        CString name;
        CString host;
        UINT port = 0;  // 0: not usable
    };

    // The entries of path in file order, appended to entries; FALSE when the file cannot be opened
    // or read (what was read before stays).
    static BOOL Read(const CString& path, std::vector<Entry>& entries);
    // One line without its line end; FALSE for a line that is not an entry.
    static BOOL ParseLine(const CString& line, Entry& entry);
    // The port text after a row's ":" as the list uses it: 1-65535, else 0.
    static UINT ParsePort(const CString& text);

    // A name the list can hold: not empty, at most 255 bytes, no "/", tab or line break.
    static BOOL IsValidName(const CString& name);
    // A server address: at most 255 bytes with a ".", and no blank, ":", "/" or line break.
    static BOOL IsValidHost(const CString& host);
    // Why the add-server dialog's answers cannot make a line that reads back as the same entry;
    // empty when they can.
    static CString CheckEntry(const CString& name, const CString& host, UINT port);
    // Appends the entry's line to the existing file (never creates it), starting a new line first
    // when the file's last one has no line end. FALSE when it cannot be written.
    static BOOL Append(const CString& path, const Entry& entry);

    // The list box's row: the name, a tab, then host and port.
    static CString Row(const Entry& entry);
};
