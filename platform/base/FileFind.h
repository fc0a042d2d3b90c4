// CFileFind: lists the entries of one folder that match a pattern.
//
//     CFileFind finder;
//     BOOL more = finder.FindFile("Script files\\*.txt");
//     while (more) {
//         more = finder.FindNextFile();  // moves to an entry; FALSE on the last one
//         ... finder.GetFileName() ...
//     }
#pragma once

#include "base/Int64.h"
#include "base/String.h"

#include <string>
#include <vector>

class CFileFind {
public:
    // The pattern's folder goes through MapPath; its last component may hold
    // "*" (any run) and "?" (one character), matched without regard to case;
    // "*.*" matches every name. nullptr means "*" in the current folder.
    // "." and ".." are listed too (IsDots). Entries come in name order.
    // FALSE (last error set) when nothing matches.
    BOOL FindFile(LPCTSTR pattern = nullptr, DWORD flags = 0);
    // Moves to the next entry; returns FALSE when that entry is the last one
    // (it is still valid) or when there was none left.
    BOOL FindNextFile();
    void Close();

    CString GetFileName() const;
    // The pattern's folder as written, followed by the name.
    CString GetFilePath() const;
    CString GetFileTitle() const;
    ULONGLONG GetLength() const;
    BOOL IsDirectory() const;
    BOOL IsDots() const;

private:
    struct Entry {
        std::string name;
        bool directory;
        ULONGLONG length;
    };
    const Entry* Current() const;

    std::vector<Entry> m_entries;
    std::size_t m_next = 0;
    std::size_t m_current = SIZE_MAX;
    CString m_folder;  // as written, ending in its separator, or empty
};
