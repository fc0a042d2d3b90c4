/*
 * Takes a snapshot of one folder: FindFile reads the whole directory, keeps the names that fit the
 * pattern and sorts them, and the other calls work on that saved list. FindNextFile moves
 * m_current along it and the getters read the entry that Current gives. What changes on disk
 * afterwards does not show until FindFile runs again. Before the first FindNextFile there is no
 * current entry, so the getters return empty values.
 */
#include "base/FileFind.h"

#include "base/Cp1252.h"
#include "base/LastError.h"
#include "base/Path.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <string_view>

namespace {

// Glob match with backtracking to the last star; case is ignored.
bool Matches(std::string_view name, std::string_view pattern)
{
    std::size_t n = 0, p = 0;
    std::size_t starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() &&
                   (pattern[p] == '?' || Cp1252ToLower(pattern[p]) == Cp1252ToLower(name[n]))) {
            ++p;
            ++n;
        } else if (starP != std::string_view::npos) {
            // On a mismatch the last star swallows one more character and matching resumes just
            // behind it. With "*b" and "abcb" the first b uses up the pattern while c is still
            // left, so the star grows until the final b ends both.
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

bool IsDotsName(const std::string& name)
{
    return name == "." || name == "..";
}

bool NameOrder(const std::string& a, const std::string& b)
{
    // The dot names sort ahead of everything else, even of names that start with a lower character
    // such as "!".
    if (IsDotsName(a) != IsDotsName(b)) return IsDotsName(a);
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        const unsigned char x = Cp1252ToLower(a[i]), y = Cp1252ToLower(b[i]);
        if (x != y) return x < y;
    }
    if (a.size() != b.size()) return a.size() < b.size();
    // Names equal but for case still need a fixed order, so the raw bytes decide: "A.txt" comes
    // before "a.txt".
    return a < b;
}

}  // namespace

BOOL CFileFind::FindFile(LPCTSTR pattern, DWORD)
{
    Close();
    const std::string text = pattern ? pattern : "*";
    const std::size_t cut = text.find_last_of("\\/:");
    std::string folder = cut == std::string::npos ? std::string() : text.substr(0, cut + 1);
    std::string wildcard = cut == std::string::npos ? text : text.substr(cut + 1);
    // Taken literally, "*.*" would miss names without a dot. An empty wildcard comes from a
    // pattern that ends in its separator.
    if (wildcard.empty() || wildcard == "*.*") wildcard = "*";
    m_folder = CString(folder);

    const CString native = folder.empty() ? CString(".") : MapPath(folder.c_str());
    DIR* dir = opendir(native);
    if (!dir) {
        if (errno == ENOENT || errno == ENOTDIR)
            SetLastError(ERROR_PATH_NOT_FOUND);
        else
            SetLastErrorFromErrno(errno);
        return FALSE;
    }
    std::string base = native.str();
    if (base.back() != '/') base += '/';
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (!Matches(name, wildcard)) continue;
        struct stat st;
        Entry found{name, false, 0};
        // This follows symbolic links. An entry that cannot be examined, such as a dangling link,
        // stays listed as a file of length 0.
        if (stat((base + name).c_str(), &st) == 0) {
            found.directory = S_ISDIR(st.st_mode);
            found.length = found.directory ? 0 : ULONGLONG(st.st_size);
        }
        m_entries.push_back(std::move(found));
    }
    closedir(dir);
    if (m_entries.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return FALSE;
    }
    std::sort(m_entries.begin(), m_entries.end(),
              [](const Entry& a, const Entry& b) { return NameOrder(a.name, b.name); });
    return TRUE;
}

BOOL CFileFind::FindNextFile()
{
    if (m_next >= m_entries.size()) {
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    // With two entries the first call selects 0 and returns TRUE, the second selects 1 and returns
    // FALSE, and a third fails above and leaves entry 1 current.
    m_current = m_next++;
    return m_next < m_entries.size();
}

void CFileFind::Close()
{
    m_entries.clear();
    m_next = 0;
    m_current = SIZE_MAX;
    m_folder.Empty();
}

const CFileFind::Entry* CFileFind::Current() const
{
    return m_current < m_entries.size() ? &m_entries[m_current] : nullptr;
}

CString CFileFind::GetFileName() const
{
    const Entry* entry = Current();
    return entry ? CString(entry->name) : CString();
}

CString CFileFind::GetFilePath() const
{
    const Entry* entry = Current();
    return entry ? m_folder + CString(entry->name) : CString();
}

CString CFileFind::GetFileTitle() const
{
    const CString name = GetFileName();
    const int dot = name.ReverseFind('.');
    // A dot in first place is no extension: ".profile" stays whole, while "a.tar.gz" gives
    // "a.tar".
    return dot > 0 ? name.Left(dot) : name;
}

ULONGLONG CFileFind::GetLength() const
{
    const Entry* entry = Current();
    return entry ? entry->length : 0;
}

BOOL CFileFind::IsDirectory() const
{
    const Entry* entry = Current();
    return entry && entry->directory;
}

BOOL CFileFind::IsDots() const
{
    const Entry* entry = Current();
    return entry && entry->directory && IsDotsName(entry->name);
}
