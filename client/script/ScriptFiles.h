// The files that scripts open: each is held in memory as a list of lines
// under a handle and written back when it is closed (or at exit). Scripts can
// reach only the "Script files" folder under the program folder.
#pragma once

#include "base/String.h"

#include <map>
#include <vector>

class COutputBuffer;

class ScriptFiles {
public:
    ScriptFiles() = default;
    ~ScriptFiles();
    ScriptFiles(const ScriptFiles&) = delete;
    ScriptFiles& operator=(const ScriptFiles&) = delete;

    // A name is refused unless it is a plain file name; the refusal is said
    // to sink, when there is one, in a line that names it.

    // Each returns the new handle, or 0 for a refused name or a file that
    // cannot be created (New empties an existing file) or read (Open).
    int New(const CString& name, COutputBuffer* sink = nullptr);
    int Open(const CString& name, COutputBuffer* sink = nullptr);

    // Writes the lines back, each followed by CR LF, and drops the handle:
    // 1, or 0 for a handle that is not open or a failed write (the handle
    // then stays open).
    int Close(int handle);

    // Lines count from 0. ReadLine gives "" outside the file; WriteLine
    // replaces a line or, at the line count, appends one.
    CString ReadLine(int handle, int line) const;
    int WriteLine(int handle, int line, const CString& text);
    int NumLines(int handle) const;

    // Files are moved and removed on disk only; lines held under a handle stay.
    int Rename(const CString& oldName, const CString& newName, COutputBuffer* sink = nullptr);
    int Delete(const CString& name, COutputBuffer* sink = nullptr);

private:
    struct File {
        CString path;
        std::vector<CString> lines;
    };

    static bool IsAllowedName(const CString& name, COutputBuffer* sink);
    static CString Folder();
    static bool Load(const CString& path, std::vector<CString>& lines);
    static bool Save(const File& file);

    std::map<int, File> m_files;
    int m_nextHandle = 4096;
};

// The one store, made at start-up; null before and after.
extern ScriptFiles* g_scriptFiles;
