/*
 * Mirrors the state of g_soundSystem in a set of controls and passes each user action straight to
 * it, keeping no settings of its own. OnSetActive loads everything, and OnEventSelected then shows
 * the selected event's choice and enables the controls that go with it. The three OnUse handlers
 * and OnSelectFile write that choice for the selected row. The handlers check for a missing sound
 * system before using it, and m_filling keeps loading from being taken for typing.
 */
#include "dialogs/PrefsSounds.h"

#include "base/Resource.h"
#include "schemes/SoundSystem.h"
#include "ui/Button.h"
#include "ui/DataExchange.h"
#include "ui/DialogTemplate.h"
#include "ui/Edit.h"
#include "ui/FileDialog.h"
#include "ui/Static.h"

namespace {

constexpr int kHelp = 1002;
constexpr DWORD kRadio = WS_TABSTOP | BS_AUTORADIOBUTTON;

using P = CPrefsSounds;
// WS_GROUP marks where each set of radio buttons begins, and Windows clears the other buttons only
// within one group. The three event choices share a group although a combo box, an edit and a
// button stand between them, so giving one of those WS_GROUP would split the set.
const DialogItemTemplate kItems[] = {
    {"BUTTON", 0xFFFF, 6, 2, 100, 40, "Built-in sounds", BS_GROUPBOX},
    {"BUTTON", P::kBuiltInOn, 12, 14, 40, 10, "On", kRadio | WS_GROUP},
    {"BUTTON", P::kBuiltInOff, 12, 27, 40, 10, "Off", kRadio},
    {"BUTTON", 0xFFFF, 112, 2, 226, 58, "Sounds played by other users", BS_GROUPBOX | WS_GROUP},
    {"BUTTON", P::kAccept, 118, 14, 100, 10, "Accept play requests", kRadio | WS_GROUP},
    {"BUTTON", P::kIgnore, 222, 14, 60, 10, "Ignore", kRadio},
    {"STATIC", 0xFFFF, 118, 30, 100, 9, "Look for files in folder:", SS_LEFT | WS_GROUP},
    {"EDIT", P::kFolder, 118, 42, 214, 12, "", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL},
    {"LISTBOX", P::kEvents, 6, 66, 170, 114, "", WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY},
    {"BUTTON", P::kUseBuiltIn, 184, 68, 50, 10, "Built-in", kRadio | WS_GROUP | WS_DISABLED},
    {"COMBOBOX", P::kBuiltIns, 238, 66, 100, 100, "", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST | WS_DISABLED},
    {"BUTTON", P::kUseFile, 184, 88, 50, 10, "File", kRadio | WS_DISABLED},
    {"EDIT", P::kFile, 238, 86, 100, 12, "", WS_BORDER | ES_AUTOHSCROLL | ES_READONLY},
    {"BUTTON", P::kSelectFile, 238, 102, 100, 14, "Select file...", WS_TABSTOP | WS_DISABLED},
    {"BUTTON", P::kUseNothing, 184, 124, 50, 10, "Off", kRadio | WS_DISABLED},
    {"BUTTON", kHelp, 322, 186, 14, 13, "IDD_PAGE_PREFS_SOUNDS", WS_TABSTOP | BS_OWNERDRAW},
};

const DialogTemplate kDialog{WS_CHILD | WS_CAPTION, 0, 0, 0, 344, 204, "Sounds", "MS Sans Serif", 8, kItems};

const ResourceEntry kResources[] = {DialogResource(CPrefsSounds::kTemplate, kDialog)};
const ResourceRegistration kRegistration(kResources);

constexpr const char* kWave = "wav";

}  // namespace

BEGIN_MESSAGE_MAP(CPrefsSounds, CPropertyPage)
    ON_BN_CLICKED(CPrefsSounds::kBuiltInOn, OnBuiltInOn)
    ON_BN_CLICKED(CPrefsSounds::kBuiltInOff, OnBuiltInOff)
    ON_BN_CLICKED(CPrefsSounds::kAccept, OnAccept)
    ON_BN_CLICKED(CPrefsSounds::kIgnore, OnIgnore)
    ON_EN_CHANGE(CPrefsSounds::kFolder, OnFolderChange)
    ON_LBN_SELCHANGE(CPrefsSounds::kEvents, OnEventSelected)
    ON_BN_CLICKED(CPrefsSounds::kUseBuiltIn, OnUseBuiltIn)
    ON_CBN_SELCHANGE(CPrefsSounds::kBuiltIns, OnUseBuiltIn)
    ON_BN_CLICKED(CPrefsSounds::kUseFile, OnUseFile)
    ON_BN_CLICKED(CPrefsSounds::kUseNothing, OnUseNothing)
    ON_BN_CLICKED(CPrefsSounds::kSelectFile, OnSelectFile)
END_MESSAGE_MAP()

CPrefsSounds::CPrefsSounds() : CPropertyPage(kTemplate) {}

// Only attaches the control objects; the values are loaded by OnSetActive and stored by the
// handlers.
void CPrefsSounds::DoDataExchange(CDataExchange* dx)
{
    DDX_Control(dx, kHelp, m_help);
    DDX_Control(dx, kEvents, m_events);
    DDX_Control(dx, kBuiltIns, m_builtIns);
}

void CPrefsSounds::Enable(int id, BOOL on)
{
    if (CWnd* item = GetDlgItem(id))
        item->EnableWindow(on);
}

BOOL CPrefsSounds::OnSetActive()
{
    if (!CPropertyPage::OnSetActive())
        return FALSE;
    CSoundSystem* sounds = g_soundSystem;
    // Without a sound system the page still opens, with its controls left unfilled.
    if (!sounds)
        return TRUE;
    // Setting the folder text below raises EN_CHANGE, and OnFolderChange would write the text back
    // as if the user had typed it.
    m_filling = true;
    CheckRadioButton(kBuiltInOn, kBuiltInOff, sounds->GetBuiltInEnabled() ? kBuiltInOn : kBuiltInOff);
    CheckRadioButton(kAccept, kIgnore, sounds->GetUserEnabled() ? kAccept : kIgnore);
    const BOOL device = CSoundSystem::HasWaveDevice();
    // With no wave device the four switches are greyed but still show the stored settings. The
    // event list and the folder follow those settings, not the device.
    for (int id : {kBuiltInOn, kBuiltInOff, kAccept, kIgnore})
        Enable(id, device);
    sounds->FillEventList(m_events);
    sounds->FillBuiltInCombo(m_builtIns);
    SetDlgItemText(kFolder, sounds->GetFolder());
    Enable(kEvents, sounds->GetBuiltInEnabled() ? TRUE : FALSE);
    Enable(kFolder, sounds->GetUserEnabled() ? TRUE : FALSE);
    m_filling = false;
    // Brings the choice controls in line with whatever selection the refilled list has.
    OnEventSelected();
    return TRUE;
}

void CPrefsSounds::OnBuiltInOn()
{
    if (g_soundSystem)
        g_soundSystem->SetBuiltInEnabled(1);
    Enable(kEvents, TRUE);
}

void CPrefsSounds::OnBuiltInOff()
{
    if (g_soundSystem)
        g_soundSystem->SetBuiltInEnabled(0);
    // Changing the selection from code sends no LBN_SELCHANGE, so OnEventSelected is called by
    // hand to grey the choice controls. The choices stored for the events are not touched.
    m_events.SetCurSel(-1);
    OnEventSelected();
    Enable(kEvents, FALSE);
}

void CPrefsSounds::OnAccept()
{
    if (g_soundSystem)
        g_soundSystem->SetUserEnabled(1);
    Enable(kFolder, TRUE);
}

void CPrefsSounds::OnIgnore()
{
    if (g_soundSystem)
        g_soundSystem->SetUserEnabled(0);
    Enable(kFolder, FALSE);
}

// Runs on every change of the edit, so the sound system also receives the unfinished paths while
// the user types.
void CPrefsSounds::OnFolderChange()
{
    if (m_filling || !g_soundSystem)
        return;
    CString folder;
    GetDlgItemText(kFolder, folder);
    g_soundSystem->SetFolder(folder);
}

// Asks for a built-in sound first, then for a file, and falls back to kUseNothing. An event with a
// file gets "File" checked, its path shown, the combo box greyed and the select button enabled.
// With no row selected, all three radio buttons end up unchecked and disabled.
void CPrefsSounds::OnEventSelected()
{
    const int event = m_events.GetCurSel();
    const BOOL selected = event >= 0 && g_soundSystem;
    for (int id : {kUseBuiltIn, kUseFile, kUseNothing})
        Enable(id, selected);
    int number = 0;
    CString file;
    int choice = kUseNothing;
    if (selected && g_soundSystem->GetEventBuiltIn(event, number)) {
        m_builtIns.SetCurSel(number);
        choice = kUseBuiltIn;
    } else if (selected && g_soundSystem->GetEventFile(event, file)) {
        choice = kUseFile;
    }
    // For an event with a built-in sound the string is still empty, which clears the path left by
    // the row shown before.
    SetDlgItemText(kFile, file);
    Enable(kBuiltIns, selected && choice == kUseBuiltIn);
    Enable(kSelectFile, selected && choice == kUseFile);
    // One by one: the ids between these three are the play-request switches.
    for (int id : {kUseBuiltIn, kUseFile, kUseNothing})
        CheckDlgButton(id, selected && id == choice ? BST_CHECKED : BST_UNCHECKED);
}

// Serves both the radio button and the combo box. An event that had no built-in sound may find the
// combo box without a selection (-1); then sound 0 is stored and shown, so that the display
// matches what was set.
void CPrefsSounds::OnUseBuiltIn()
{
    const int event = m_events.GetCurSel();
    if (event < 0 || !g_soundSystem)
        return;
    const int number = m_builtIns.GetCurSel();
    g_soundSystem->SetEventBuiltIn(event, number < 0 ? 0 : number);
    if (number < 0)
        m_builtIns.SetCurSel(0);
    for (int id : {kUseBuiltIn, kUseFile, kUseNothing})
        CheckDlgButton(id, id == kUseBuiltIn ? BST_CHECKED : BST_UNCHECKED);
    Enable(kBuiltIns, TRUE);
    Enable(kSelectFile, FALSE);
}

void CPrefsSounds::OnUseFile()
{
    const int event = m_events.GetCurSel();
    if (event < 0 || !g_soundSystem)
        return;
    CString file;
    // The path comes from the read-only edit. Switching to "Built-in" leaves that text alone, so
    // going back to "File" on the same row restores the same path.
    GetDlgItemText(kFile, file);
    g_soundSystem->SetEventFile(event, file);
    Enable(kBuiltIns, FALSE);
    Enable(kSelectFile, TRUE);
}

void CPrefsSounds::OnUseNothing()
{
    const int event = m_events.GetCurSel();
    if (event < 0 || !g_soundSystem)
        return;
    // The path and the combo box selection stay on display, so either can be chosen again while
    // the row remains selected.
    g_soundSystem->ClearEvent(event);
    Enable(kBuiltIns, FALSE);
    Enable(kSelectFile, FALSE);
}

void CPrefsSounds::OnSelectFile()
{
    // OFN_NOCHANGEDIR keeps browsing from changing the process's current directory, on which
    // relative paths depend.
    CFileDialog dialog(TRUE, kWave, nullptr, OFN_HIDEREADONLY | OFN_NOCHANGEDIR, "Sound files (*.wav)|*.wav||", this);
    dialog.m_ofn.lpstrTitle = "Select sound";
    // Taken before the dialog opens, so the file goes to the row it was opened for.
    const int event = m_events.GetCurSel();
    // A modal dialog runs its own message loop, so the page's window may be gone by the time it
    // returns.
    if (dialog.DoModal() != IDOK || !::IsWindow(m_hWnd) || event < 0 || !g_soundSystem)
        return;
    SetDlgItemText(kFile, dialog.GetPathName());
    // The file edit has no change handler, so showing the path does not store it.
    g_soundSystem->SetEventFile(event, dialog.GetPathName());
}
