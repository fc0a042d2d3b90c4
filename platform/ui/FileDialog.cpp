/*
 * Runs the open and save file dialog, either as a window built from a template or by asking a
 * ModalAutomation for answers. DoModal settles the starting folder and name, then takes one of the
 * two routes. Both send the chosen text through Accept, which completes the path and applies the
 * OFN_ flags, and then through FinishPath, which stores the result. In the window, Navigate and
 * Fill keep m_folder, m_entries and the list box in step, so a list index can be used directly in
 * m_entries.
 */
#include "ui/FileDialog.h"

#include "base/Cp1252.h"
#include "base/FileFind.h"
#include "base/FileSystem.h"
#include "base/Path.h"
#include "ui/Button.h"
#include "ui/ComboBox.h"
#include "ui/DialogTemplate.h"
#include "ui/Edit.h"
#include "ui/ListBox.h"
#include "ui/ModalAutomation.h"
#include "ui/Static.h"

#include <algorithm>
#include <cstring>
#include <fnmatch.h>
#include <sys/stat.h>

namespace {

constexpr UINT kFolderLabel = 1090;
constexpr UINT kFolder = 1091;
constexpr UINT kUp = 1092;
constexpr UINT kList = 1120;
constexpr UINT kNameLabel = 1093;
constexpr UINT kName = 1152;
constexpr UINT kTypeLabel = 1089;
constexpr UINT kType = 1136;

// Neither the list nor the type box has a sort style: their row numbers are used as indexes into
// m_entries and m_filters, so the order of insertion must survive. Ids 1 and 2 are IDOK and
// IDCANCEL.
const DialogItemTemplate kItems[] = {
    {"STATIC", kFolderLabel, 7, 8, 40, 10, "Look &in:", SS_LEFT},
    {"EDIT", kFolder, 50, 6, 200, 12, "", WS_BORDER | ES_AUTOHSCROLL | ES_READONLY},
    {"BUTTON", kUp, 254, 5, 20, 14, "&Up", WS_TABSTOP},
    {"LISTBOX", kList, 7, 24, 267, 105, "", WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY},
    {"STATIC", kNameLabel, 7, 135, 50, 10, "File &name:", SS_LEFT},
    {"EDIT", kName, 60, 133, 160, 12, "", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL},
    {"BUTTON", 1, 226, 132, 48, 14, "&Open", WS_TABSTOP | BS_DEFPUSHBUTTON},
    {"STATIC", kTypeLabel, 7, 153, 50, 10, "Files of &type:", SS_LEFT},
    {"COMBOBOX", kType, 60, 151, 160, 80, "", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST},
    {"BUTTON", 2, 226, 150, 48, 14, "Cancel", WS_TABSTOP},
};

const DialogTemplate kTemplate{WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 0, 281, 172, "Open", "MS Sans Serif", 8, kItems};

// stat follows symbolic links, so a link to a folder counts as a folder; a path that can't be
// examined counts as none.
bool IsDirectory(const CString& path)
{
    struct stat st{};
    return stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

bool Exists(const CString& path)
{
    struct stat st{};
    return stat(path, &st) == 0;
}

// "/data/logs" gives "/data". "/data" has its only slash at 0 and gives "/", as does a path with
// no slash, so the result is never empty.
CString Parent(const CString& path)
{
    const int slash = path.ReverseFind('/');
    if (slash <= 0)
        return "/";
    return path.Left(slash);
}

// The check for a closing slash keeps the root right: "/" and "etc" give "/etc", not "//etc". An
// empty folder leaves the name as it is.
CString Join(const CString& folder, const CString& name)
{
    if (folder.IsEmpty() || folder.Right(1) == "/")
        return folder + name;
    return folder + "/" + name;
}

CString LastComponent(const CString& path)
{
    const int slash = std::max(path.ReverseFind('/'), path.ReverseFind('\\'));
    return slash < 0 ? path : path.Mid(slash + 1);
}

// A drive prefix such as "C:" counts as absolute too, so Windows-style names are not joined to the
// current folder before MapPath sees them.
bool IsAbsolute(const CString& path)
{
    return !path.IsEmpty() && (path[0] == '/' || path[0] == '\\' || (path.GetLength() >= 2 && path[1] == ':'));
}

}  // namespace

CFileDialog::CFileDialog(BOOL openFileDialog, LPCTSTR defaultExt, LPCTSTR fileName, DWORD flags, LPCTSTR filter, CWnd* parent)
    : m_open(openFileDialog), m_defaultExt(defaultExt ? defaultExt : ""), m_fileName(fileName ? fileName : ""),
      m_filterText(filter ? filter : "")
{
    m_pParentWnd = parent;
    m_ofn.Flags = flags;
    m_ofn.lpstrDefExt = nullptr;
    m_filters = ParseFilter(m_filterText);
    InitModalIndirect(&kTemplate, parent);
}

// Splits at each bar and pairs the parts as description and patterns. "Text|*.txt||" gives the
// parts "Text", "*.txt" and "", hence one pair; the odd part left over is dropped.
std::vector<std::pair<CString, CString>> CFileDialog::ParseFilter(const CString& filter)
{
    std::vector<std::pair<CString, CString>> out;
    std::vector<CString> parts;
    CString current;
    for (int i = 0; i < filter.GetLength(); ++i) {
        if (filter[i] == '|') {
            parts.push_back(current);
            current.Empty();
        } else {
            current += filter[i];
        }
    }
    // The last part has no bar after it when the filter lacks the closing "||", and would be lost
    // without this.
    if (!current.IsEmpty())
        parts.push_back(current);
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].IsEmpty() && parts[i + 1].IsEmpty())
            break;
        out.emplace_back(parts[i], parts[i + 1]);
    }
    return out;
}

// Tries each pattern between semicolons until one fits. Both sides are lowercased, so "*.TXT;
// *.log" takes "Run.Log". An empty list takes every name, but an empty piece within a list, as
// after a trailing semicolon, matches nothing.
bool CFileDialog::MatchesPatterns(const CString& name, const CString& patterns)
{
    if (patterns.IsEmpty())
        return true;
    CString lower = name;
    lower.MakeLower();
    int start = 0;
    while (start <= patterns.GetLength()) {
        int end = patterns.Find(';', start);
        if (end < 0)
            end = patterns.GetLength();
        CString pattern = patterns.Mid(start, end - start);
        pattern.TrimLeft();
        pattern.TrimRight();
        pattern.MakeLower();
        // "*.*" takes names without a dot too.
        if (pattern == "*.*" || pattern == "*" || (!pattern.IsEmpty() && fnmatch(pattern, lower, 0) == 0))
            return true;
        start = end + 1;
    }
    return false;
}

CString CFileDialog::Title() const
{
    if (m_ofn.lpstrTitle && *m_ofn.lpstrTitle)
        return m_ofn.lpstrTitle;
    return m_open ? "Open" : "Save As";
}

CString CFileDialog::CurrentPatterns() const
{
    if (m_filters.empty())
        return "*.*";
    // nFilterIndex counts from 1, so 0 becomes -1 here and is clamped to the first filter. Once
    // the window exists, the selection in the type box takes precedence.
    int index = int(m_ofn.nFilterIndex) - 1;
    if (m_hWnd) {
        const int sel = int(::SendMessage(::GetDlgItem(m_hWnd, int(kType)), CB_GETCURSEL, 0, 0));
        if (sel >= 0)
            index = sel;
    }
    index = std::clamp(index, 0, int(m_filters.size()) - 1);
    return m_filters[std::size_t(index)].second;
}

// Turns typed text into a full path and returns true only if it may be used; path is written in
// that case alone. False means the dialog goes on, or that the automation is asked again.
bool CFileDialog::Accept(const CString& typed, CString& path)
{
    CString name = typed;
    name.TrimLeft();
    name.TrimRight();
    if (name.IsEmpty())
        return false;
    CString full = MapPath(IsAbsolute(name) ? name : Join(m_folder, name));
    // Trailing slashes go so that Parent and LastComponent see the real last part; the length test
    // keeps "/" itself.
    while (full.GetLength() > 1 && full.Right(1) == "/")
        full = full.Left(full.GetLength() - 1);
    // Naming a folder opens it instead of choosing it. This comes before the default extension is
    // added, or "logs" would be looked up as "logs.txt".
    if (IsDirectory(full)) {
        if (m_hWnd)
            Navigate(full);
        return false;
    }
    // With the default extension "txt", "report" becomes "report.txt", while "v1.2" stays because
    // it has a dot. The checks below must see the finished name, since that is the file they ask
    // about.
    if (LastComponent(full).Find('.') < 0 && !m_defaultExt.IsEmpty())
        full += "." + m_defaultExt;
    CString message;
    if (!IsDirectory(Parent(full))) {
        message.Format("%s\nThe folder does not exist. Check the name and try again.", full.c_str());
        ::MessageBox(m_hWnd ? m_hWnd : ModalOwner(), message, Title(), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    const bool exists = Exists(full);
    if (m_open && !exists && (m_ofn.Flags & OFN_FILEMUSTEXIST)) {
        message.Format("%s\nThe file was not found. Check the name and try again.", full.c_str());
        ::MessageBox(m_hWnd ? m_hWnd : ModalOwner(), message, Title(), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    // Reached for a missing file only when OFN_FILEMUSTEXIST is not set, as that flag has already
    // refused it above.
    if (m_open && !exists && (m_ofn.Flags & OFN_CREATEPROMPT)) {
        message.Format("%s does not exist.\nDo you want to create it?", full.c_str());
        if (::MessageBox(m_hWnd ? m_hWnd : ModalOwner(), message, Title(), MB_YESNO | MB_ICONQUESTION) != IDYES)
            return false;
    }
    if (!m_open && exists && (m_ofn.Flags & OFN_OVERWRITEPROMPT)) {
        message.Format("%s already exists.\nDo you want to replace it?", full.c_str());
        if (::MessageBox(m_hWnd ? m_hWnd : ModalOwner(), message, Title(), MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
            return false;
    }
    path = full;
    return true;
}

void CFileDialog::FinishPath(const CString& path)
{
    m_path = path;
    if (m_ofn.lpstrFile && m_ofn.nMaxFile > 0) {
        // One byte is kept for the terminator: with nMaxFile 260 at most 259 bytes are copied. A
        // longer path is cut in the caller's buffer, while m_path keeps it whole.
        const int n = std::min<int>(path.GetLength(), int(m_ofn.nMaxFile) - 1);
        std::memcpy(m_ofn.lpstrFile, path.c_str(), std::size_t(n));
        m_ofn.lpstrFile[n] = '\0';
    }
}

INT_PTR CFileDialog::DoModal()
{
    // Cleared first so that a cancelled run does not leave the path of an earlier one.
    m_path.Empty();
    // The starting folder, and a name that carries a folder of its own ("logs\\name").
    CString folder = m_ofn.lpstrInitialDir && *m_ofn.lpstrInitialDir ? MapPath(m_ofn.lpstrInitialDir) : CString();
    // A missing or invalid starting folder falls back to the current directory, and to the program
    // folder if GetCurrentDirectory returns 0.
    if (folder.IsEmpty() || !IsDirectory(folder)) {
        char here[4096];
        folder = GetCurrentDirectory(sizeof here, here) ? CString(here) : GetProgramFolder();
    }
    CString name = m_fileName;
    const int split = std::max(name.ReverseFind('\\'), name.ReverseFind('/'));
    if (split >= 0) {
        const CString inner = MapPath(IsAbsolute(name) ? name.Left(split + 1) : Join(folder, name.Left(split + 1)));
        if (IsDirectory(inner))
            folder = inner;
        name = name.Mid(split + 1);
    }
    while (folder.GetLength() > 1 && folder.Right(1) == "/")
        folder = folder.Left(folder.GetLength() - 1);
    m_folder = folder;
    m_fileName = name;
    // Any result other than IDOK, including a failure to open the window, reaches the caller as
    // IDCANCEL.
    if (!ModalIsAutomated())
        return CDialog::DoModal() == IDOK ? IDOK : IDCANCEL;

    FileDialogRequest request;
    request.open = m_open != FALSE;
    request.owner = ModalOwner();
    request.title = Title();
    request.filter = m_filterText;
    request.defaultExt = m_defaultExt;
    request.initialDir = m_folder;
    request.fileName = m_fileName;
    request.flags = m_ofn.Flags;
    // Each answer the rules turn down (a refused replacement ...) asks for the next one.
    for (int attempt = 0; attempt < 16; ++attempt) {
        // Fetched anew in each round, because the boxes Accept shows may run other code in
        // between. Without an automation or an answer, the dialog is reported and cancelled; after
        // 16 refused answers it gives up.
        ModalAutomation* automation = GetModalAutomation();
        std::optional<FileDialogAnswer> answer = automation ? automation->AnswerFileDialog(request) : std::nullopt;
        if (!answer) {
            ReportUnansweredModal("file dialog", request.title);
            return IDCANCEL;
        }
        if (!answer->ok)
            return IDCANCEL;
        CString path;
        if (Accept(answer->path, path)) {
            FinishPath(path);
            return IDOK;
        }
    }
    return IDCANCEL;
}

BOOL CFileDialog::OnInitDialog()
{
    SetWindowText(Title());
    SetDlgItemText(IDOK, m_open ? "&Open" : "&Save");
    for (const auto& [description, patterns] : m_filters)
        SendDlgItemMessage(kType, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(description.c_str()));
    if (m_filters.empty())
        SendDlgItemMessage(kType, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("All files"));
    const int count = int(SendDlgItemMessage(kType, CB_GETCOUNT));
    // The selection must be set before Navigate below, since Fill reads it through CurrentPatterns
    // to choose the files.
    SendDlgItemMessage(kType, CB_SETCURSEL, WPARAM(std::clamp(int(m_ofn.nFilterIndex) - 1, 0, std::max(0, count - 1))));
    SetDlgItemText(kName, m_fileName);
    Navigate(m_folder);
    GotoDlgCtrl(GetDlgItem(kName));
    // FALSE tells the dialog code that the focus has already been placed, here in the name field.
    return FALSE;
}

void CFileDialog::Navigate(const CString& folder)
{
    m_folder = folder;
    SetDlgItemText(kFolder, m_folder);
    Fill();
}

void CFileDialog::Fill()
{
    m_entries.clear();
    std::vector<CString> folders, files;
    CFileFind find;
    const CString patterns = CurrentPatterns();
    for (BOOL more = find.FindFile(Join(m_folder, "*")); more;) {
        // FindNextFile loads the entry that the getters then read, and its result says whether
        // another follows. The last entry is therefore still handled when more turns FALSE.
        more = find.FindNextFile();
        const CString name = find.GetFileName();
        if (find.IsDots() || name.IsEmpty() || name[0] == '.')
            continue;
        // The added slash is what marks a folder in m_entries; OnOK and OnCommand test for it.
        // Folders are listed whatever the patterns say, so that they can still be opened.
        if (find.IsDirectory())
            folders.push_back(name + "/");
        else if (MatchesPatterns(name, patterns))
            files.push_back(name);
    }
    auto byName = [](const CString& a, const CString& b) { return a.CompareNoCase(b) < 0; };
    std::sort(folders.begin(), folders.end(), byName);
    std::sort(files.begin(), files.end(), byName);
    // Added after sorting so that it stays on top; the root has no parent to offer.
    if (m_folder != "/")
        m_entries.push_back("../");
    m_entries.insert(m_entries.end(), folders.begin(), folders.end());
    m_entries.insert(m_entries.end(), files.begin(), files.end());
    SendDlgItemMessage(kList, LB_RESETCONTENT);
    for (const CString& entry : m_entries)
        SendDlgItemMessage(kList, LB_INSERTSTRING, WPARAM(-1), reinterpret_cast<LPARAM>(entry.c_str()));
}

void CFileDialog::OnOK()
{
    CString typed;
    GetDlgItemText(kName, typed);
    if (typed.IsEmpty()) {
        // Enter on a folder of the list opens it.
        const int sel = int(SendDlgItemMessage(kList, LB_GETCURSEL));
        if (sel >= 0 && sel < int(m_entries.size()) && m_entries[std::size_t(sel)].Right(1) == "/") {
            const CString entry = m_entries[std::size_t(sel)];
            // In "/data", the entry "logs/" loses its slash and opens "/data/logs", while "../"
            // opens "/".
            Navigate(entry == "../" ? Parent(m_folder) : Join(m_folder, entry.Left(entry.GetLength() - 1)));
        }
        return;
    }
    if (typed.FindOneOf("*?") >= 0) {
        // A pattern typed into the name shows the files it matches.
        m_filters.insert(m_filters.begin(), {typed, typed});
        // Inserted at the front here as in m_filters, so that row 0 of the type box picks the
        // typed pattern.
        SendDlgItemMessage(kType, CB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(typed.c_str()));
        SendDlgItemMessage(kType, CB_SETCURSEL, 0);
        SetDlgItemText(kName, "");
        Fill();
        return;
    }
    CString path;
    if (!Accept(typed, path)) {
        // Accept may have shown a message box, whose loop can let the dialog be destroyed, so the
        // window is checked before the focus moves.
        if (IsWindow(m_hWnd))
            GotoDlgCtrl(GetDlgItem(kName));
        return;
    }
    FinishPath(path);
    EndDialog(IDOK);
}

BOOL CFileDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    if (id == kUp && code == BN_CLICKED) {
        Navigate(Parent(m_folder));
        return TRUE;
    }
    if (id == kType && code == CBN_SELCHANGE) {
        Fill();
        return TRUE;
    }
    if (id == kList && (code == LBN_SELCHANGE || code == LBN_DBLCLK)) {
        const int sel = int(SendDlgItemMessage(kList, LB_GETCURSEL));
        if (sel < 0 || sel >= int(m_entries.size()))
            return TRUE;
        const CString entry = m_entries[std::size_t(sel)];
        const bool folder = entry.Right(1) == "/";
        if (!folder)
            SetDlgItemText(kName, entry);
        // The name field was filled just above, so a double click on a file ends in OnOK just as
        // if the name had been typed.
        if (code == LBN_DBLCLK) {
            if (folder)
                Navigate(entry == "../" ? Parent(m_folder) : Join(m_folder, entry.Left(entry.GetLength() - 1)));
            else
                OnOK();
        }
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

CString CFileDialog::GetFileName() const
{
    return LastComponent(m_path);
}

// Only the last dot counts: "a.tar.gz" has the extension "gz" and the title "a.tar". Without a dot
// the extension is empty and the title is the whole name.
CString CFileDialog::GetFileExt() const
{
    const CString name = GetFileName();
    const int dot = name.ReverseFind('.');
    return dot < 0 ? CString() : name.Mid(dot + 1);
}

CString CFileDialog::GetFileTitle() const
{
    const CString name = GetFileName();
    const int dot = name.ReverseFind('.');
    return dot < 0 ? name : name.Left(dot);
}
