/*
 * Lists the scheme's sounds and lets the user add one from a .wav file or delete the selected one.
 * A list line stands for the n-th sound in item order, so Fill and OnDelete have to walk the
 * scheme in the same way. Both edits go straight into the window's scheme, followed by a refill of
 * the list and a call to ScheduleApply. The page stores no scheme pointer and asks the window for
 * it in each operation.
 */
#include "schemes/SchemePageSounds.h"

#include "base/Resource.h"
#include "core/ReportBug.h"
#include "schemes/Scheme.h"
#include "schemes/SchemeEdits.h"
#include "schemes/SchemeSound.h"
#include "schemes/SchemesWindow.h"
#include "ui/Button.h"
#include "ui/ControlMessageMap.h"
#include "ui/DialogTemplate.h"
#include "ui/FileDialog.h"
#include "ui/ListBox.h"
#include "ui/MessageBox.h"
#include "ui/Static.h"

namespace {

constexpr UINT kTemplate = 219;
// The template below repeats these ids as plain numbers (1325, 1080, 1081), so a change has to be
// made in both places.
constexpr int kList = 1325;
constexpr int kAdd = 1080;
constexpr int kDelete = 1081;

const DialogItemTemplate kItems[] = {
    {"STATIC", 0xFFFF, 8, 6, 312, 28,
     "This page controls the sounds available for use with hotspots, in response to mouse actions. When you "
     "choose sounds for hotspots, you can only choose from this list.",
     SS_LEFT | SS_NOPREFIX},
    {"LISTBOX", 1325, 8, 40, 246, 120, "", WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT},
    {"BUTTON", 1080, 262, 40, 58, 14, "Add...", WS_TABSTOP},
    {"BUTTON", 1081, 262, 58, 58, 14, "Del", WS_TABSTOP},
    {"STATIC", 0xFFFF, 8, 166, 312, 28,
     "The sounds here are not used for any other purpose, so if you don't want to customise the mouse sound "
     "effects on hotspots, you can ignore this page completely.",
     SS_LEFT | SS_NOPREFIX},
    {"STATIC", 0xFFFF, 8, 198, 312, 20,
     "Although the sounds are listed by filename, Kestrin doesn't rely on the original files - copies are saved "
     "inside the scheme file.",
     SS_LEFT | SS_NOPREFIX},
};

const DialogTemplate kDialog{WS_CHILD | WS_CAPTION, 0, 0, 0, 328, 228, "Sounds", "MS Sans Serif", 8, kItems};

const ResourceEntry kResources[] = {DialogResource(kTemplate, kDialog)};
const ResourceRegistration kRegistration(kResources);

}  // namespace

BEGIN_MESSAGE_MAP(CSchemePageSounds, CPropertyPage)
    ON_LBN_SELCHANGE(kList, OnSelChange)
    ON_BN_CLICKED(kAdd, OnAdd)
    ON_BN_CLICKED(kDelete, OnDelete)
END_MESSAGE_MAP()

CSchemePageSounds::CSchemePageSounds() : CPropertyPage(kTemplate) {}

BOOL CSchemePageSounds::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    Fill();
    return TRUE;
}

// Without a window or scheme the list is left empty. Resetting the content also drops the
// selection, so Delete ends up disabled until a line is chosen again.
void CSchemePageSounds::Fill()
{
    CSchemesWindow* window = CSchemesWindow::Of(this);
    CScheme* scheme = window ? window->GetScheme() : nullptr;
    auto* list = static_cast<CListBox*>(GetDlgItem(kList));
    list->ResetContent();
    if (scheme) {
        for (int i = 0; i < scheme->GetItemCount(); ++i) {
            // Items that are not sounds get no line. The list box has no LBS_SORT style, so lines
            // keep item order, which OnDelete depends on.
            if (scheme->GetSound(i))
                list->AddString(scheme->GetItem(i)->GetName());
        }
    }
    UpdateDelete();
}

void CSchemePageSounds::UpdateDelete()
{
    GetDlgItem(kDelete)->EnableWindow(static_cast<CListBox*>(GetDlgItem(kList))->GetCurSel() >= 0);
}

void CSchemePageSounds::OnSelChange()
{
    UpdateDelete();
}

void CSchemePageSounds::OnAdd()
{
    CSchemesWindow* window = CSchemesWindow::Of(this);
    if (!window || !window->GetScheme())
        return;
    // The window is marked modal for as long as the file dialog is open, and EndModal runs whether
    // or not a file was chosen.
    window->BeginModal();
    CFileDialog dialog(TRUE, "wav", nullptr, OFN_HIDEREADONLY | OFN_NOCHANGEDIR,
                       "Waveform sound files (*.wav)|*.wav||", this);
    dialog.m_ofn.lpstrTitle = "Open sound file";
    const bool chosen = dialog.DoModal() == IDOK;
    window->EndModal();
    // Fetched again after the dialog, since the scheme checked at the top may have been replaced
    // or be gone by now.
    CScheme* scheme = window->GetScheme();
    if (!chosen || !scheme)
        return;
    CString problem;
    if (!SchemeEdits::AddSound(*scheme, dialog.GetPathName(), &problem)) {
        MessageBox(problem, "File loading error", MB_OK | MB_ICONWARNING);
        return;
    }
    Fill();
    auto* list = static_cast<CListBox*>(GetDlgItem(kList));
    list->SetCurSel(list->GetCount() - 1);
    // SetCurSel sends no LBN_SELCHANGE, so the Delete button has to be updated by hand.
    UpdateDelete();
    window->ScheduleApply();
}

void CSchemePageSounds::OnDelete()
{
    CSchemesWindow* window = CSchemesWindow::Of(this);
    CScheme* scheme = window ? window->GetScheme() : nullptr;
    const int line = static_cast<CListBox*>(GetDlgItem(kList))->GetCurSel();
    if (!scheme || line < 0) {
        ReportBug(__FILE__, __LINE__);
        return;
    }
    // The line-th sound in item order.
    for (int i = 0, n = 0; i < scheme->GetItemCount(); ++i) {
        if (scheme->GetSound(i) && n++ == line) {
            scheme->DeleteItem(scheme->GetItem(i));
            break;
        }
    }
    window->ScheduleApply();
    Fill();
}
