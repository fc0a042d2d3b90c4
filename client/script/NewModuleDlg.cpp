#include "script/NewModuleDlg.h"

#include "base/File.h"
#include "base/Resource.h"
#include "core/Utilities.h"
#include "script/ModuleControl.h"
#include "script/ScriptModule.h"
#include "ui/Button.h"
#include "ui/DataExchange.h"
#include "ui/DialogTemplate.h"
#include "ui/Edit.h"
#include "ui/FileDialog.h"
#include "ui/Static.h"

#include <utility>

namespace {

constexpr UINT kTemplate = 202;
constexpr int kName = 1075;
constexpr int kAuthor = 1076;
constexpr int kCopyright = 1077;
constexpr int kSetIcon = 1078;

constexpr int kIconSide = 48;
// Three bytes a pixel: 48 * 48 * 3 = 6912.
constexpr UINT kIconBytes = kIconSide * kIconSide * 3;

// The labels share the id -1 because nothing looks them up. The order of the entries is also the
// tab order.
const DialogItemTemplate kItems[] = {
    {"STATIC", UINT(-1), 7, 9, 50, 8, "Module name", SS_LEFT},
    {"EDIT", kName, 62, 7, 150, 12, "", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL},
    {"STATIC", UINT(-1), 7, 25, 50, 8, "Author", SS_LEFT},
    {"EDIT", kAuthor, 62, 23, 150, 12, "", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL},
    {"STATIC", UINT(-1), 7, 41, 50, 8, "Copyright", SS_LEFT},
    {"EDIT", kCopyright, 62, 39, 150, 12, "", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL},
    {"BUTTON", kSetIcon, 7, 60, 60, 14, "Set icon...", WS_TABSTOP},
    {"BUTTON", IDOK, 106, 60, 50, 14, "OK", WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON},
    {"BUTTON", IDCANCEL, 162, 60, 50, 14, "Cancel", WS_TABSTOP},
};

// In dialog units: the edit boxes end at 62 + 150 = 212 and the buttons at 60 + 14 = 74, which
// leaves a margin of 7 inside 219 by 81.
const DialogTemplate kDialog{WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 0, 219, 81,
                             "Create new module", "MS Sans Serif", 8, kItems};

const ResourceEntry kResources[] = {DialogResource(kTemplate, kDialog)};
const ResourceRegistration kRegistration(kResources);

void IconError(CWnd* owner, const char* text)
{
    ::MessageBox(owner ? owner->m_hWnd : nullptr, text, "Set Icon error", MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace

BEGIN_MESSAGE_MAP(CNewModuleDlg, CDialog)
    ON_BN_CLICKED(kSetIcon, OnSetIcon)
END_MESSAGE_MAP()

CNewModuleDlg::CNewModuleDlg(CWnd* parent) : CDialog(kTemplate, parent) {}

BOOL CNewModuleDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    static_cast<CEdit*>(GetDlgItem(kName))->LimitText(kMaxName);
    static_cast<CEdit*>(GetDlgItem(kAuthor))->LimitText(kMaxText);
    static_cast<CEdit*>(GetDlgItem(kCopyright))->LimitText(kMaxText);
    return TRUE;
}

void CNewModuleDlg::DoDataExchange(CDataExchange* dx)
{
    DDX_Text(dx, kName, m_name);
    DDX_Text(dx, kAuthor, m_author);
    DDX_Text(dx, kCopyright, m_copyright);
}

// A non-null self lets a module keep the name it already has; with null, as OnOK passes, any
// holder blocks the name. "--" is refused because nothing remains once only letters and digits are
// kept. While there is no ModuleControl, no name counts as taken.
bool CNewModuleDlg::IsNameAllowed(const CString& name, const ScriptModule* self)
{
    if (name == "User" || KeepAlphanumerics(name).IsEmpty())
        return false;
    ModuleControl* modules = ModuleControl::Current();
    const ScriptModule* holder = modules ? modules->FindByName(name) : nullptr;
    return !holder || holder == self;
}

void CNewModuleDlg::ShowNameRules(CWnd* owner)
{
    ::MessageBox(owner ? owner->m_hWnd : nullptr,
                 "You need to specify a name containing some alphanumeric characters (letters and numbers). This name "
                 "must not be in use by another installed module.",
                 "Name invalid", MB_OK | MB_ICONSTOP);
}

void CNewModuleDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    if (!IsNameAllowed(m_name, nullptr)) {
        ShowNameRules(this);
        auto* name = static_cast<CEdit*>(GetDlgItem(kName));
        GotoDlgCtrl(name);
        name->SetSel(0, -1);
        return;
    }
    // UpdateData has already filled the members, so the dialog ends here without going through
    // CDialog::OnOK.
    EndDialog(IDOK);
}

std::unique_ptr<RawBitmap> CNewModuleDlg::ReadIcon(const CString& path, CWnd* owner)
{
    auto icon = std::make_unique<RawBitmap>(kIconSide, kIconSide, TRUE);
    BYTE* pixels = icon->DetachBits();
    UINT got = 0;
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary)) {
        IconError(owner, "Failed to open or read file.");
        return nullptr;
    }
    try {
        got = file.Read(pixels, kIconBytes);
    } catch (CFileException* error) {
        // CFile throws its exceptions by pointer, so the handler that ends one has to release it.
        error->Delete();
        IconError(owner, "Failed to open or read file.");
        return nullptr;
    }
    // A short file shows in the count, not as an exception: 6911 bytes are refused here, while a
    // longer file passes and only its first 6912 bytes are used.
    if (got < kIconBytes) {
        IconError(owner,
                  "Couldn't read sufficient data from file; ensure it really is a .raw graphic, 48*48 in 24-bit colour "
                  "with no header.");
        return nullptr;
    }
    // The file holds red, green, blue; the picture blue, green, red.
    for (UINT i = 0; i < kIconBytes; i += 3)
        std::swap(pixels[i], pixels[i + 2]);
    return icon;
}

void CNewModuleDlg::OnSetIcon()
{
    // OFN_NOCHANGEDIR keeps browsing from moving the program's current directory, on which
    // relative paths depend.
    CFileDialog dialog(TRUE, "raw", nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_NOCHANGEDIR,
                       "24-bit raw graphics (*.raw)|*.raw||", this);
    dialog.m_ofn.lpstrTitle = "Set icon";
    if (dialog.DoModal() != IDOK)
        return;
    // A file that cannot serve keeps the picture chosen before.
    if (auto icon = ReadIcon(dialog.GetPathName(), this))
        m_icon = std::move(icon);
}
