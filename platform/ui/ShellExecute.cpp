/*
 * Checks a request to open a document, passes it to the display and reports the outcome as an
 * HINSTANCE code. ShellExecute turns down foreign verbs first, then sorts the target: text without
 * a scheme is mapped as a path and must exist, a file: URL must name an existing file, and other
 * schemes go through unchecked.
 */
#include "ui/ShellExecute.h"

#include "base/FileSystem.h"
#include "base/Path.h"
#include "base/String.h"
#include "display/Display.h"

#include <cctype>

namespace {

HINSTANCE Result(INT_PTR code)
{
    return reinterpret_cast<HINSTANCE>(code);
}

// "scheme:" with a scheme of two or more characters (one letter and a colon is a drive).
bool HasScheme(const CString& file)
{
    // A missing colon (-1), a leading one (0) and a drive's (1) all fall below 2.
    const int colon = file.Find(':');
    if (colon < 2 || !std::isalpha(static_cast<unsigned char>(file[0]))) return false;
    for (int i = 1; i < colon; ++i) {
        const char c = file[i];
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return false;
    }
    return true;
}

// A directory counts as missing, so a folder's path ends in SE_ERR_FNF.
bool FileExists(const CString& path)
{
    const DWORD attributes = GetFileAttributes(path);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

HINSTANCE ShellExecute(HWND, LPCTSTR verb, LPCTSTR file, LPCTSTR, LPCTSTR, int)
{
    if (verb && *verb && CString(verb).CompareNoCase("open") != 0) return Result(SE_ERR_NOASSOC);
    const CString target(file ? file : "");
    CString document = target;
    if (!HasScheme(target)) {
        document = MapPath(target);
        if (target.IsEmpty() || !FileExists(document)) return Result(SE_ERR_FNF);
    } else if (target.Left(5).CompareNoCase("file:") == 0) {
        CString path;
        // The decoded path serves this check alone; `document` still holds the URL as given.
        if (!PathFromFileUrl(target, &path) || !FileExists(path)) return Result(SE_ERR_FNF);
    }
    switch (GetDisplay().OpenDocument(document)) {
    case 0:
        return Result(33);
    case 2:
        return Result(SE_ERR_FNF);
    case 3:
    case 127:
        return Result(SE_ERR_NOASSOC);
    default:
        return Result(SE_ERR_ASSOCINCOMPLETE);
    }
}
