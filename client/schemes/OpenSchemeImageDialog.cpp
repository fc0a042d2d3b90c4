/*
 * Loads pixels into one image item by three paths of the same shape: choose a file, import it into
 * an AlphaImage, report a failed import, or else hand the picture to Store. Store writes it into
 * the window's scheme and schedules the apply. The transparency path starts from the picture the
 * item has now, so its result depends on what was loaded before, while the other two start afresh.
 * The scheme is fetched through the window at each use and not kept, and a missing window counts
 * as no scheme.
 */
#include "schemes/OpenSchemeImageDialog.h"

#include "base/Resource.h"
#include "schemes/Scheme.h"
#include "schemes/SchemeEdits.h"
#include "schemes/SchemeImage.h"
#include "schemes/SchemeImageImport.h"
#include "schemes/SchemesWindow.h"
#include "ui/Button.h"
#include "ui/ControlMessageMap.h"
#include "ui/DialogTemplate.h"
#include "ui/Edit.h"
#include "ui/FileDialog.h"
#include "ui/MessageBox.h"
#include "ui/Static.h"
#include "windows/AlphaImage.h"

namespace {

// Labels and group boxes, which no handler addresses, share the id 0xFFFF; the other controls take
// theirs from the class's enum or use IDOK.
const DialogItemTemplate kItems[] = {
    {"STATIC", 0xFFFF, 8, 6, 292, 20,
     "Scheme images include a transparency (alpha) channel. Common bitmap formats do not support this facility, "
     "so three loading options are available.",
     SS_LEFT | SS_NOPREFIX},
    {"BUTTON", 0xFFFF, 8, 30, 292, 96, ".BMP format", BS_GROUPBOX},
    {"STATIC", 0xFFFF, 16, 42, 212, 36,
     "Standard 24-bit BMP file (will appear fully solid) - unfortunately, other BMP formats such as 256-colour or "
     "compressed files are not supported.",
     SS_LEFT | SS_NOPREFIX},
    {"BUTTON", COpenSchemeImageDialog::OpenSolid, 236, 42, 56, 14, "Open...", WS_TABSTOP},
    {"STATIC", 0xFFFF, 16, 82, 212, 36,
     "Uncompressed 8-bit greyscale BMP file to use as the transparency file. Must be exactly the same size as an "
     "already-loaded bitmap. Black areas in the BMP will be solid, white transparent.",
     SS_LEFT | SS_NOPREFIX},
    {"BUTTON", COpenSchemeImageDialog::OpenMask, 236, 82, 56, 14, "Open...", WS_TABSTOP},
    {"BUTTON", 0xFFFF, 8, 130, 292, 74, ".RAW format", BS_GROUPBOX},
    {"STATIC", 0xFFFF, 16, 142, 212, 36,
     "Raw format file as created by Photoshop, with a single alpha channel which will be used for transparency. "
     "Because raw files don't include their dimensions, you must specify these here before you click Open.",
     SS_LEFT | SS_NOPREFIX},
    {"STATIC", 0xFFFF, 16, 184, 26, 9, "Width", SS_LEFT},
    {"EDIT", COpenSchemeImageDialog::WidthBox, 44, 182, 36, 12, "", WS_TABSTOP | WS_BORDER | ES_NUMBER},
    {"STATIC", 0xFFFF, 90, 184, 26, 9, "Height", SS_LEFT},
    {"EDIT", COpenSchemeImageDialog::HeightBox, 118, 182, 36, 12, "", WS_TABSTOP | WS_BORDER | ES_NUMBER},
    {"BUTTON", COpenSchemeImageDialog::OpenRaw, 236, 142, 56, 14, "Open...", WS_TABSTOP},
    {"BUTTON", IDOK, 250, 210, 50, 14, "OK", WS_TABSTOP | BS_DEFPUSHBUTTON},
};

const DialogTemplate kDialog{WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 0, 308, 230,
                             "Open scheme image", "MS Sans Serif", 8, kItems};

// The template must be registered under IDD, the number the constructor passes to CDialog. The
// registration object does this during static initialisation, which runs from top to bottom, so
// items, dialog, resources and registration have to stay in this order.
const ResourceEntry kResources[] = {DialogResource(COpenSchemeImageDialog::IDD, kDialog)};
const ResourceRegistration kRegistration(kResources);

}  // namespace

BEGIN_MESSAGE_MAP(COpenSchemeImageDialog, CDialog)
    ON_BN_CLICKED(OpenSolid, OnOpenSolid)
    ON_BN_CLICKED(OpenMask, OnOpenMask)
    ON_BN_CLICKED(OpenRaw, OnOpenRaw)
END_MESSAGE_MAP()

COpenSchemeImageDialog::COpenSchemeImageDialog(CSchemesWindow* window, int item, CWnd* parent)
    : CDialog(IDD, parent), m_window(window), m_item(item)
{
}

// Shows the item's present size, or 0 by 0 when there is no window, no scheme or no image at that
// index. The base call comes first, before the edit boxes are filled.
BOOL COpenSchemeImageDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    CScheme* scheme = m_window ? m_window->GetScheme() : nullptr;
    const CSchemeImage* image = scheme ? scheme->GetItemOf<CSchemeImage>(m_item) : nullptr;
    SetDlgItemInt(WidthBox, UINT(image ? image->GetWidth() : 0), FALSE);
    SetDlgItemInt(HeightBox, UINT(image ? image->GetHeight() : 0), FALSE);
    return TRUE;
}

CString COpenSchemeImageDialog::ChooseFile(const char* title, const char* extension, const char* filter)
{
    // OFN_NOCHANGEDIR keeps browsing from changing the program's current directory, on which
    // relative paths elsewhere would depend.
    CFileDialog dialog(TRUE, extension, nullptr, OFN_HIDEREADONLY | OFN_NOCHANGEDIR, filter, this);
    dialog.m_ofn.lpstrTitle = title;
    return dialog.DoModal() == IDOK ? dialog.GetPathName() : CString();
}

void COpenSchemeImageDialog::Tell(const CString& title, const CString& text)
{
    MessageBox(text, title, MB_OK | MB_ICONWARNING);
}

// The one place where a picture reaches the scheme. A refused picture is reported and schedules
// nothing, and the false result lets the callers keep the dialog open for another try.
bool COpenSchemeImageDialog::Store(const AlphaImage& picture)
{
    CScheme* scheme = m_window ? m_window->GetScheme() : nullptr;
    CString problem;
    if (!scheme || !SchemeEdits::SetPicture(*scheme, m_item, picture, &problem)) {
        Tell("Picture too large", problem);
        return false;
    }
    // A scheme was found, so m_window cannot be null here.
    m_window->ScheduleApply();
    return true;
}

void COpenSchemeImageDialog::OnOpenSolid()
{
    const CString path = ChooseFile("Open solid bitmap", "bmp", "24-bit bitmap files (*.bmp)|*.bmp||");
    if (path.IsEmpty())
        return;
    // The 1 by 1 size is only a placeholder; the real size is read back from the picture after the
    // import.
    AlphaImage picture(1, 1);
    const SchemeImportResult result = ImportSolidBitmap(path, picture);
    if (!result.ok) {
        Tell(result.title, result.text);
        return;
    }
    // The dialog stays, so that a transparency bitmap can follow.
    if (Store(picture)) {
        // The boxes follow the loaded picture, showing the size a transparency bitmap has to
        // match.
        SetDlgItemInt(WidthBox, UINT(picture.GetWidth()), FALSE);
        SetDlgItemInt(HeightBox, UINT(picture.GetHeight()), FALSE);
    }
}

void COpenSchemeImageDialog::OnOpenMask()
{
    const CString path =
        ChooseFile("Open greyscale transparency bitmap", "bmp", "8-bit bitmap files (*.bmp)|*.bmp||");
    // Cancelling the file choice here closes this dialog as well, whereas in OnOpenSolid it stays
    // open.
    if (path.IsEmpty()) {
        EndDialog(IDOK);
        return;
    }
    CScheme* scheme = m_window ? m_window->GetScheme() : nullptr;
    const CSchemeImage* image = scheme ? scheme->GetItemOf<CSchemeImage>(m_item) : nullptr;
    if (!image)
        return;
    // The import needs the existing pixels, since the file supplies only their transparency. A
    // failed import returns before Store, so the scheme is not given a half-finished picture.
    AlphaImage picture = image->GetImage();
    const SchemeImportResult result = ImportTransparencyBitmap(path, picture);
    if (!result.ok) {
        Tell(result.title, result.text);
        return;
    }
    if (Store(picture))
        EndDialog(IDOK);
}

void COpenSchemeImageDialog::OnOpenRaw()
{
    // The size is read before the file dialog opens, as the raw file cannot supply it.
    BOOL widthRead = FALSE, heightRead = FALSE;
    const int width = int(GetDlgItemInt(WidthBox, &widthRead, FALSE));
    const int height = int(GetDlgItemInt(HeightBox, &heightRead, FALSE));
    const CString path = ChooseFile("Open raw bitmap", "raw", "32-bit RGBA raw graphic files (*.raw)|*.raw||");
    if (path.IsEmpty()) {
        EndDialog(IDOK);
        return;
    }
    AlphaImage picture(1, 1);
    // A box that does not hold a readable number counts as 0, leaving the import to judge it: an
    // empty Width beside a Height of 48 is passed as 0 and 48.
    const SchemeImportResult result =
        ImportRawPicture(path, widthRead ? width : 0, heightRead ? height : 0, picture);
    if (!result.ok) {
        Tell(result.title, result.text);
        return;
    }
    // Unlike a solid bitmap, a raw picture brings its own transparency, so nothing needs to follow
    // and the dialog closes once it is stored.
    if (Store(picture))
        EndDialog(IDOK);
}
