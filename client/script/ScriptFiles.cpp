#include "script/ScriptFiles.h"

#include "base/File.h"
#include "base/FileException.h"
#include "base/FileReplacement.h"
#include "base/FileSystem.h"
#include "core/Utilities.h"
#include "irc/MessagePrefs.h"
#include "windows/CellText.h"
#include "windows/OutputBuffer.h"

#include <cstdio>

ScriptFiles* g_scriptFiles = nullptr;

namespace {

const int PieceSize = 1024;

bool IsControlByte(char ch)
{
    return static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F;
}

// The name as the refusal shows it: control bytes written as \xNN so that none of them acts as
// a colour code or breaks the line, and a long name cut short.
CString ShownName(const CString& name)
{
    const int MaxShown = 200;
    std::string shown;
    for (char ch : name.view().substr(0, MaxShown)) {
        if (IsControlByte(ch)) {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned char>(ch));
            shown += escaped;
        } else {
            shown += ch;
        }
    }
    if (name.GetLength() > MaxShown)
        shown += "...";
    return CString(std::move(shown));
}

}  // namespace

ScriptFiles::~ScriptFiles()
{
    // Last opened first: of two handles on one file, the one opened first is
    // written last and so is what the file keeps.
    for (auto it = m_files.rbegin(); it != m_files.rend(); ++it)
        Save(it->second);
}

// A script names a file inside the folder and nothing else: no separators,
// no drive, no "." or "..", no control bytes.
bool ScriptFiles::IsAllowedName(const CString& name, COutputBuffer* sink)
{
    bool allowed = !name.IsEmpty() && name != "." && name != "..";
    for (char ch : name.view()) {
        if (ch == '\\' || ch == '/' || ch == ':' || IsControlByte(ch))
            allowed = false;
    }
    if (!allowed && sink) {
        CString text;
        text.Format("%s! The file name \"%s\" was refused: scripts can only use plain names of files in the "
                    "\"Script files\" folder.", MessageColour(14), ShownName(name));
        sink->Write(CellText(text));
    }
    return allowed;
}

CString ScriptFiles::Folder()
{
    return g_programFolder + "Script files\\";
}

int ScriptFiles::New(const CString& name, COutputBuffer* sink)
{
    if (!IsAllowedName(name, sink))
        return 0;
    CString folder = Folder();
    CreateDirectory(folder, nullptr);
    CFile file;
    if (!file.Open(folder + name, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive))
        return 0;
    file.Close();
    int handle = m_nextHandle++;
    m_files[handle] = File{folder + name, {}};
    return handle;
}

int ScriptFiles::Open(const CString& name, COutputBuffer* sink)
{
    if (!IsAllowedName(name, sink))
        return 0;
    File held{Folder() + name, {}};
    if (!Load(held.path, held.lines))
        return 0;
    int handle = m_nextHandle++;
    m_files[handle] = std::move(held);
    return handle;
}

// Lines end at CR LF, a lone LF or a lone CR, wherever the pieces are cut.
bool ScriptFiles::Load(const CString& path, std::vector<CString>& lines)
{
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite))
        return false;
    try {
        std::string line;
        bool afterCR = false;
        char piece[PieceSize];
        for (;;) {
            UINT got = file.Read(piece, PieceSize);
            if (got == 0)
                break;
            for (UINT i = 0; i < got; ++i) {
                char ch = piece[i];
                if (afterCR) {
                    afterCR = false;
                    if (ch == '\n')
                        continue;
                }
                if (ch == '\r' || ch == '\n') {
                    lines.emplace_back(std::move(line));
                    line.clear();
                    afterCR = ch == '\r';
                } else {
                    line += ch;
                }
            }
        }
        if (!line.empty())
            lines.emplace_back(std::move(line));
    } catch (CFileException* e) {
        e->Delete();
        lines.clear();
        return false;
    }
    return true;
}

// Only a complete copy replaces the old contents, and the copy is written
// under a name no other file has: a script's own "notes.tmp" is never hit.
bool ScriptFiles::Save(const File& held)
{
    std::string text;
    for (const CString& line : held.lines) {
        text += line.str();
        text += "\r\n";
    }
    return FileReplacement::Replace(held.path, text.data(), text.size()) != FALSE;
}

int ScriptFiles::Close(int handle)
{
    auto it = m_files.find(handle);
    if (it == m_files.end() || !Save(it->second))
        return 0;
    m_files.erase(it);
    return 1;
}

CString ScriptFiles::ReadLine(int handle, int line) const
{
    auto it = m_files.find(handle);
    if (it == m_files.end() || line < 0 || line >= int(it->second.lines.size()))
        return CString();
    return it->second.lines[line];
}

int ScriptFiles::WriteLine(int handle, int line, const CString& text)
{
    auto it = m_files.find(handle);
    if (it == m_files.end())
        return 0;
    std::vector<CString>& lines = it->second.lines;
    if (line < 0 || line > int(lines.size()))
        return 0;
    if (line == int(lines.size()))
        lines.push_back(text);
    else
        lines[line] = text;
    return 1;
}

int ScriptFiles::NumLines(int handle) const
{
    auto it = m_files.find(handle);
    return it == m_files.end() ? 0 : int(it->second.lines.size());
}

int ScriptFiles::Rename(const CString& oldName, const CString& newName, COutputBuffer* sink)
{
    if (!IsAllowedName(oldName, sink) || !IsAllowedName(newName, sink))
        return 0;
    CString folder = Folder();
    return MoveFile(folder + oldName, folder + newName) ? 1 : 0;
}

int ScriptFiles::Delete(const CString& name, COutputBuffer* sink)
{
    if (!IsAllowedName(name, sink))
        return 0;
    return DeleteFile(Folder() + name) ? 1 : 0;
}
