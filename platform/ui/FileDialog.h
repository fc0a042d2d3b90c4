// CFileDialog: the open and save file dialogs, our own: a folder's files (as the chosen filter
// picks them), a name field and a list of filters given as "Desc|*.ext|Desc|*.a;*.b||". On OK
// the name gets the default extension when it has none; an open dialog can insist that the file
// exists, a save dialog asks before a file is replaced (OFN_OVERWRITEPROMPT). Paths come back
// as native absolute paths. The process's current folder never changes.
#pragma once

#include "ui/Dialog.h"

#include <vector>

constexpr DWORD OFN_READONLY = 0x00000001;
constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
constexpr DWORD OFN_SHOWHELP = 0x00000010;
constexpr DWORD OFN_NOVALIDATE = 0x00000100;
constexpr DWORD OFN_ALLOWMULTISELECT = 0x00000200;
constexpr DWORD OFN_EXTENSIONDIFFERENT = 0x00000400;
constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;
constexpr DWORD OFN_CREATEPROMPT = 0x00002000;
constexpr DWORD OFN_NOREADONLYRETURN = 0x00008000;
constexpr DWORD OFN_EXPLORER = 0x00080000;

struct OPENFILENAME {
    DWORD lStructSize = sizeof(OPENFILENAME);
    HWND hwndOwner = nullptr;
    LPCTSTR lpstrFilter = nullptr;  // pairs of zero-terminated texts, ending in an empty one
    DWORD nFilterIndex = 1;         // 1-based
    LPTSTR lpstrFile = nullptr;     // the chosen path on return, when the program gives a buffer
    DWORD nMaxFile = 0;
    LPCTSTR lpstrInitialDir = nullptr;
    LPCTSTR lpstrTitle = nullptr;
    DWORD Flags = 0;
    LPCTSTR lpstrDefExt = nullptr;
};

class CFileDialog : public CDialog {
public:
    CFileDialog(BOOL openFileDialog, LPCTSTR defaultExt = nullptr, LPCTSTR fileName = nullptr,
                DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCTSTR filter = nullptr, CWnd* parent = nullptr);

    // IDOK with a path, or IDCANCEL.
    INT_PTR DoModal() override;

    CString GetPathName() const { return m_path; }
    CString GetFileName() const;
    CString GetFileExt() const;
    CString GetFileTitle() const;

    OPENFILENAME m_ofn;

    // Parses "Desc|pattern|Desc|pattern||" into (description, patterns) pairs.
    static std::vector<std::pair<CString, CString>> ParseFilter(const CString& filter);
    // Whether a file name matches a pattern list such as "*.txt;*.log" (without regard to case).
    static bool MatchesPatterns(const CString& name, const CString& patterns);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    // The dialog's rules for a name the user gave: the full path in *path, or false when the
    // dialog must stay open (the user has been told why).
    bool Accept(const CString& typed, CString& path);
    CString Title() const;
    CString Folder() const { return m_folder; }
    void Fill();
    void Navigate(const CString& folder);
    void FinishPath(const CString& path);
    CString CurrentPatterns() const;

    BOOL m_open;
    CString m_defaultExt;
    CString m_fileName;
    CString m_filterText;
    std::vector<std::pair<CString, CString>> m_filters;
    CString m_folder;
    CString m_path;
    std::vector<CString> m_entries;  // the list's lines: folders end in '/'
};
