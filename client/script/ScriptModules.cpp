/*
 * Runs the page where script modules and plug-ins are listed side by side. Activation fills both
 * lists, and the selection handlers then load the edits and enable the buttons that suit the
 * chosen rows. Module pointers are not stored in the page: handlers take the list's current row
 * and ask the module manager for that index, so the rows must stand in the manager's order. Typed
 * text goes into the module as it changes, without an apply step. After a box or dialog, handlers
 * test that the window still exists before they touch a control again.
 */
#include "script/ScriptModules.h"

#include "base/Resource.h"
#include "core/GlobalState.h"
#include "core/Utilities.h"
#include "dcc/SCControl.h"
#include "dcc/SCPlugIn.h"
#include "gfx/DC.h"
#include "gfx/SysColors.h"
#include "script/ModuleControl.h"
#include "script/MoveFunctionDlg.h"
#include "script/NewModuleDlg.h"
#include "script/ScriptFunction.h"
#include "script/ScriptModule.h"
#include "script/Variable.h"
#include "ui/Button.h"
#include "ui/DialogTemplate.h"
#include "ui/Edit.h"
#include "ui/FileDialog.h"
#include "ui/ListBox.h"
#include "ui/Static.h"
#include "windows/GlobalPalette.h"
#include "windows/OneShotDialog.h"
#include "windows/OutputBuffer.h"
#include "windows/RawBitmap.h"

#include <memory>
#include <utility>

namespace {

constexpr UINT kTemplate = 149;

constexpr int kModules = 1076;
constexpr int kPlugIns = 1077;
constexpr int kInstall = 1096;
constexpr int kUninstall = 1097;
constexpr int kSetup = 1102;
constexpr int kName = 1103;
constexpr int kAuthor = 1104;
constexpr int kCopyright = 1105;
constexpr int kIcon = 1106;
constexpr int kCreate = 1108;
constexpr int kSaveMenus = 1109;
constexpr int kSaveReactions = 1110;
constexpr int kFunctions = 1112;
constexpr int kPlugInSetup = 1216;
constexpr int kPlugInUninstall = 1217;
constexpr int kPlugInInstall = 1218;

constexpr UINT kModuleTip = 61233;
constexpr UINT kPlugInTip = 61232;

// LBS_NOTIFY is what makes a list send LBN_SELCHANGE; without it the selection handlers would not
// run. LBS_NOINTEGRALHEIGHT keeps the height given in the template instead of shrinking the list
// to whole lines.
constexpr DWORD kList = WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT;
// The edits start disabled, because nothing can be edited until OnSelChange finds a module that
// allows it.
constexpr DWORD kEdit = WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL | WS_DISABLED;

// Controls with the id -1 are labels and frames that the code doesn't look up. Buttons that act on
// a selection start disabled and are switched by the selection handlers. The picture is
// owner-drawn, so it reaches the page as a call to OnDrawItem.
const DialogItemTemplate kItems[] = {
    {"STATIC", UINT(-1), 7, 7, 100, 8, "Script modules", SS_LEFT},
    {"LISTBOX", kModules, 7, 17, 170, 76, "", kList},
    {"BUTTON", kInstall, 182, 17, 62, 14, "<< Install...", WS_TABSTOP},
    {"BUTTON", kUninstall, 182, 35, 62, 14, ">> Uninstall...", WS_TABSTOP | WS_DISABLED},
    {"BUTTON", kCreate, 182, 53, 62, 14, "Create new", WS_TABSTOP},
    {"STATIC", UINT(-1), 7, 101, 40, 8, "Name", SS_LEFT},
    {"EDIT", kName, 50, 99, 127, 12, "", kEdit},
    {"STATIC", UINT(-1), 7, 117, 40, 8, "Author", SS_LEFT},
    {"EDIT", kAuthor, 50, 115, 127, 12, "", kEdit},
    {"STATIC", UINT(-1), 7, 133, 40, 8, "Copyright", SS_LEFT},
    {"EDIT", kCopyright, 50, 131, 127, 12, "", kEdit},
    {"STATIC", kIcon, 190, 99, 44, 44, "", SS_OWNERDRAW},
    {"BUTTON", kSetup, 7, 150, 52, 14, "Setup...", WS_TABSTOP | WS_DISABLED},
    {"BUTTON", kFunctions, 63, 150, 56, 14, "Functions...", WS_TABSTOP | WS_DISABLED},
    {"BUTTON", kSaveMenus, 123, 150, 56, 14, "Save menus", WS_TABSTOP | WS_DISABLED},
    {"BUTTON", kSaveReactions, 183, 150, 61, 14, "Save reactions", WS_TABSTOP | WS_DISABLED},
    {"BUTTON", UINT(-1), 252, 3, 92, 165, "Plug-ins", BS_GROUPBOX},
    {"LISTBOX", kPlugIns, 258, 17, 80, 94, "", kList},
    {"BUTTON", kPlugInInstall, 258, 116, 80, 14, "<< Install...", WS_TABSTOP},
    {"BUTTON", kPlugInUninstall, 258, 133, 80, 14, ">> Uninstall...", WS_TABSTOP | WS_DISABLED},
    {"BUTTON", kPlugInSetup, 258, 150, 80, 14, "Setup...", WS_TABSTOP | WS_DISABLED},
};

const DialogTemplate kDialog{WS_CHILD | WS_CAPTION, 0, 0, 0, 350, 175, "Modules and Plug-ins", "MS Sans Serif", 8,
                             kItems};

const ResourceEntry kResources[] = {DialogResource(kTemplate, kDialog)};
// The registration refers to the array above it, so their order matters: objects in one source
// file are initialised from top to bottom.
const ResourceRegistration kRegistration(kResources);

// The extensions are written without a dot; CompleteExtension puts it in front itself. Both begin
// with "Kes", so a cut extension doesn't tell the two kinds of file apart and the caller has to
// pass the one it expects.
const char* const ModuleExtension = "KestrinModule";
const char* const ModuleFilter = "Kestrin script modules (*.KestrinModule)|*.KestrinModule||";
constexpr DWORD ModuleDialogFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_NOCHANGEDIR;
const char* const PlugInExtension = "KestrinPlugIn";
const char* const PlugInFilter = "Kestrin plug-ins (*.KestrinPlugIn)|*.KestrinPlugIn||";

CString SetupFunctionName(const ScriptModule& module)
{
    // The setup function is found by this naming rule alone: a module called "Chat" offers its
    // setup through a function called "ChatSetup". Renaming a module therefore changes which
    // function counts.
    return KeepAlphanumerics(module.GetName()) + "Setup";
}

}  // namespace

BEGIN_MESSAGE_MAP(CScriptModules, CPropertyPage)
    ON_LBN_SELCHANGE(kModules, OnSelChange)
    ON_BN_CLICKED(kInstall, OnInstall)
    ON_BN_CLICKED(kUninstall, OnUninstall)
    ON_BN_CLICKED(kCreate, OnCreate)
    ON_EN_CHANGE(kName, OnNameChange)
    ON_EN_KILLFOCUS(kName, OnNameKillFocus)
    ON_EN_CHANGE(kAuthor, OnAuthorChange)
    ON_EN_CHANGE(kCopyright, OnCopyrightChange)
    ON_BN_CLICKED(kSetup, OnSetup)
    ON_BN_CLICKED(kFunctions, OnFunctions)
    ON_BN_CLICKED(kSaveMenus, OnSaveMenus)
    ON_BN_CLICKED(kSaveReactions, OnSaveReactions)
    ON_WM_DRAWITEM()
    ON_LBN_SELCHANGE(kPlugIns, OnPlugInSelChange)
    ON_BN_CLICKED(kPlugInInstall, OnPlugInInstall)
    ON_BN_CLICKED(kPlugInUninstall, OnPlugInUninstall)
    ON_BN_CLICKED(kPlugInSetup, OnPlugInSetup)
END_MESSAGE_MAP()

CScriptModules::CScriptModules() : CPropertyPage(kTemplate) {}

CString CScriptModules::CompleteExtension(const CString& path, const CString& extension)
{
    // For "KestrinModule" this is ".Kes". A path with the full extension doesn't end in that, so
    // it comes back unchanged.
    const CString cut = "." + extension.Left(3);
    if (!EndsWithNoCase(path, cut))
        return path;
    // The three letters already there stay as they are and the rest is appended: "WAVE~1.KES"
    // becomes "WAVE~1.KEStrinModule". The changed capitals do no harm where file names are
    // compared without regard to case.
    return path + extension.Mid(3);
}

BOOL CScriptModules::OnSetActive()
{
    // These limits hold for typing, not for text that the page sets itself. They use the
    // new-module dialog's constants, so a module can't be given longer text here than those allow.
    static_cast<CEdit*>(GetDlgItem(kName))->LimitText(CNewModuleDlg::kMaxName);
    static_cast<CEdit*>(GetDlgItem(kAuthor))->LimitText(CNewModuleDlg::kMaxText);
    static_cast<CEdit*>(GetDlgItem(kCopyright))->LimitText(CNewModuleDlg::kMaxText);
    FillModules();
    FillPlugIns();
    // Filling a list from code sends no selection notice, so the edits and buttons are brought up
    // to date by hand. FillPlugIns does this for its own list.
    OnSelChange();
    return CPropertyPage::OnSetActive();
}

void CScriptModules::FillModules()
{
    if (ModuleControl* modules = ModuleControl::Current())
        modules->FillListBox(*static_cast<CListBox*>(GetDlgItem(kModules)), true);
}

void CScriptModules::FillPlugIns()
{
    auto* list = static_cast<CListBox*>(GetDlgItem(kPlugIns));
    if (g_scControl)
        g_scControl->FillList(*list);
    else
        list->ResetContent();
    // The refill may have changed or dropped the selection, and the two buttons must follow it.
    OnPlugInSelChange();
}

void CScriptModules::OnPlugInSelChange()
{
    const int index = static_cast<CListBox*>(GetDlgItem(kPlugIns))->GetCurSel();
    // The row is checked against the present count as well, since plug-ins may have gone since the
    // list was filled.
    const BOOL chosen = g_scControl && index >= 0 && index < g_scControl->GetCount();
    GetDlgItem(kPlugInUninstall)->EnableWindow(chosen);
    GetDlgItem(kPlugInSetup)->EnableWindow(chosen);
}

void CScriptModules::OnPlugInInstall()
{
    if (!g_scControl)
        return;
    // The handle is copied because m_hWnd is part of the page object and can't be read once the
    // page is gone, while IsWindow accepts a plain handle value.
    const HWND self = m_hWnd;
    COneShotDialog(kPlugInTip, this).DoModal();
    if (!::IsWindow(self))
        return;
    CFileDialog dialog(TRUE, PlugInExtension, nullptr, ModuleDialogFlags, PlugInFilter, this);
    dialog.m_ofn.lpstrTitle = "Install";
    // This needs a variable of its own: the dialog structure keeps just a pointer to the text,
    // which must stay valid until DoModal returns.
    const CString folder = g_programFolder + "Plug-ins";
    dialog.m_ofn.lpstrInitialDir = folder;
    // The tests after DoModal depend on their order: the plug-in control and the page may both
    // have gone while the dialog was open, so neither is looked at before it closes.
    if (dialog.DoModal() != IDOK || !g_scControl || !::IsWindow(self))
        return;
    g_scControl->Install(CompleteExtension(dialog.GetPathName(), PlugInExtension));
    if (!::IsWindow(self))
        return;
    FillPlugIns();
    auto* list = static_cast<CListBox*>(GetDlgItem(kPlugIns));
    // A new plug-in is expected on the last row. With an empty list this passes -1, which clears
    // the selection.
    list->SetCurSel(list->GetCount() - 1);
    OnPlugInSelChange();
}

void CScriptModules::OnPlugInUninstall()
{
    // The row is good just for reading the name here. It is worked out afresh after the question,
    // because plug-ins may come or go while the box is open.
    int index = static_cast<CListBox*>(GetDlgItem(kPlugIns))->GetCurSel();
    if (!g_scControl || index < 0 || index >= g_scControl->GetCount())
        return;
    // The box lets the program run on: the plug-in is found again by its name afterwards, and
    // nothing is done when a quit took the page away meanwhile.
    const CString name = g_scControl->GetPlugIn(index)->GetName();
    const HWND self = m_hWnd;
    if (MessageBox("Removing a plug-in means you won't be able to use the facilities it provides. If you later change "
                   "your mind, you can re-install the plug-in: the file isn't deleted from disk.\n\nAre you sure you "
                   "want to uninstall the plug-in?",
                   "Confirm uninstall", MB_YESNO | MB_ICONINFORMATION) != IDYES ||
        !g_scControl || !::IsWindow(self))
        return;
    // Starting from -1 makes a plug-in that vanished in the meantime end the method without
    // removing another one.
    index = -1;
    for (int i = 0; i < g_scControl->GetCount(); ++i)
        if (g_scControl->GetPlugIn(i)->GetName() == name)
            index = i;
    if (index < 0)
        return;
    g_scControl->Remove(index);
    if (!::IsWindow(self))
        return;
    // Clearing the selection before the refill stops the old row number from passing to the
    // plug-in that moved up into its place.
    static_cast<CListBox*>(GetDlgItem(kPlugIns))->SetCurSel(-1);
    FillPlugIns();
}

void CScriptModules::OnPlugInSetup()
{
    const int index = static_cast<CListBox*>(GetDlgItem(kPlugIns))->GetCurSel();
    // Nothing of the page is used after Setup returns, so no window test is needed here.
    if (g_scControl && index >= 0 && index < g_scControl->GetCount())
        g_scControl->GetPlugIn(index)->Setup();
}

void CScriptModules::SelectLast()
{
    auto* list = static_cast<CListBox*>(GetDlgItem(kModules));
    // The module just added is expected on the last row. SetCurSel sends no notice to the page,
    // hence the direct call to OnSelChange.
    list->SetCurSel(list->GetCount() - 1);
    OnSelChange();
}

ScriptModule* CScriptModules::Selected() const
{
    ModuleControl* modules = ModuleControl::Current();
    const int index = static_cast<CListBox*>(GetDlgItem(kModules))->GetCurSel();
    // The list row serves directly as the module's index, with the range checked in case the list
    // is out of date. The pointer is for immediate use: fetch it again after anything that runs a
    // message loop.
    return modules && index >= 0 && index < modules->GetCount() ? modules->GetModule(index) : nullptr;
}

ScriptModule* CScriptModules::SelectedEditable() const
{
    ScriptModule* module = Selected();
    ModuleControl* modules = ModuleControl::Current();
    // The manager can be used here without a test of its own, because Selected gives a module just
    // when there is a manager and the null test comes first.
    if (!module || module->IsFixed() || module->GetId() == unsigned(modules->GetUserModuleId()))
        return nullptr;
    return module;
}

void CScriptModules::UpdateSetup(ScriptModule* module)
{
    // A null module is settled before its name is asked for. FindFunction answers with an index,
    // so 0 is a hit and a negative number means no such function.
    GetDlgItem(kSetup)->EnableWindow(module && module->FindFunction(SetupFunctionName(*module)) >= 0);
}

void CScriptModules::OnSelChange()
{
    // This only marks the picture for repainting. OnDrawItem runs later and looks up the selection
    // itself, so it draws whatever module is selected by then.
    GetDlgItem(kIcon)->Invalidate();
    ScriptModule* module = Selected();
    m_filling = true;
    SetDlgItemText(kName, module ? module->GetName() : CString());
    SetDlgItemText(kAuthor, module ? module->GetAuthor() : CString());
    SetDlgItemText(kCopyright, module ? module->GetCopyright() : CString());
    m_filling = false;
    // With no selection this is false too, so one loop covers both an empty page and a module that
    // can't be edited.
    const BOOL editable = SelectedEditable() ? TRUE : FALSE;
    for (int id : {kFunctions, kSaveMenus, kSaveReactions, kName, kAuthor, kCopyright})
        GetDlgItem(id)->EnableWindow(editable);
    UpdateSetup(module);
    // The condition differs from the one for editing: a fixed module has its edits locked but can
    // still be removed.
    GetDlgItem(kUninstall)->EnableWindow(module && module->GetName() != "User");
}

void CScriptModules::OnDrawItem(int id, LPDRAWITEMSTRUCT item)
{
    if (id != kIcon) {
        CPropertyPage::OnDrawItem(id, item);
        return;
    }
    CDC* dc = CDC::FromHandle(item->hDC);
    const RECT& area = item->rcItem;
    // The background goes first, so that the previous module's picture disappears even when the
    // new one has none.
    dc->FillSolidRect(&area, GetSysColor(COLOR_BTNFACE));
    ScriptModule* module = Selected();
    const RawBitmap* icon = module ? module->GetIcon() : nullptr;
    if (!icon)
        return;
    // The palette must be in the device context before the picture is drawn, since colours are
    // matched at the time of drawing.
    SelectAppPalette(dc);
    // Centres the picture: in an area from 0 to 66, one that is 32 wide starts at 33 - 16 = 17. A
    // picture larger than the area gets a start before its edge and sticks out on both sides.
    icon->Draw(dc, (area.left + area.right) / 2 - icon->GetWidth() / 2,
               (area.top + area.bottom) / 2 - icon->GetHeight() / 2);
}

// Each dialog and box lets the program run on, and a script may reset the modules meanwhile:
// the module manager and the modules are found again after each. A quit meanwhile takes the
// page away (the window is freed): then nothing more is done.

void CScriptModules::OnInstall()
{
    if (!ModuleControl::Current())
        return;
    const HWND self = m_hWnd;
    COneShotDialog(kModuleTip, this).DoModal();
    if (!::IsWindow(self))
        return;
    CFileDialog dialog(TRUE, ModuleExtension, nullptr, ModuleDialogFlags, ModuleFilter, this);
    dialog.m_ofn.lpstrTitle = "Install";
    ModuleControl* modules = nullptr;
    // The manager is fetched as the last condition, after the dialog has closed, so a pointer from
    // before the wait is not used.
    if (dialog.DoModal() != IDOK || !::IsWindow(self) || !(modules = ModuleControl::Current()))
        return;
    modules->Install(CompleteExtension(dialog.GetPathName(), ModuleExtension));
    if (!::IsWindow(self))
        return;
    FillModules();
    SelectLast();
}

void CScriptModules::OnUninstall()
{
    const ScriptModule* chosen = Selected();
    if (!chosen)
        return;
    // The id is kept instead of the pointer or the row, both of which may be out of date once the
    // question has been answered.
    const unsigned int id = chosen->GetId();
    const HWND self = m_hWnd;
    if (MessageBox("When you remove a script module, you can't use any of the functions it provided, and any menu "
                   "items or reactions that are owned by the module will be deleted.\n\nAre you sure you want to "
                   "remove the module?",
                   "Uninstall confirmation", MB_YESNO | MB_ICONQUESTION) != IDYES ||
        !::IsWindow(self))
        return;
    ModuleControl* modules = ModuleControl::Current();
    const int index = modules ? modules->IndexOf(modules->FindById(id)) : -1;
    if (index < 0)
        return;
    modules->Uninstall(index);
    FillModules();
    // FillModules keeps the selected row, which would now be the module that moved up. Clearing it
    // makes OnSelChange empty the edits and disable the buttons.
    static_cast<CListBox*>(GetDlgItem(kModules))->SetCurSel(-1);
    OnSelChange();
}

void CScriptModules::OnCreate()
{
    if (!ModuleControl::Current())
        return;
    const HWND self = m_hWnd;
    // The description stays in this dialog object until the file has been chosen and checked.
    // Cancelling at either step therefore leaves no half-made module.
    CNewModuleDlg describe(this);
    if (describe.DoModal() != IDOK || !::IsWindow(self))
        return;
    CFileDialog dialog(FALSE, ModuleExtension, KeepAlphanumerics(describe.m_name) + "." + ModuleExtension,
                       ModuleDialogFlags, ModuleFilter, this);
    dialog.m_ofn.lpstrTitle = "Save New Module As";
    ModuleControl* modules = nullptr;
    if (dialog.DoModal() != IDOK || !::IsWindow(self) || !(modules = ModuleControl::Current()))
        return;
    const CString path = CompleteExtension(dialog.GetPathName(), ModuleExtension);
    // Two modules in one file: whichever is saved last would destroy the other. Files are found
    // without regard to case, so other capitals name the same file.
    const CString file = StripPrefix(path);
    for (int i = 0; i < modules->GetCount(); ++i) {
        if (StripPrefix(modules->GetFileName(i)).CompareNoCase(file) == 0) {
            CString text;
            text.Format("The file %s already holds the installed module \"%s\". Choose another file for the new "
                        "module.",
                        path.c_str(), modules->GetModule(i)->GetName().c_str());
            // Nothing of the page or the manager is used after this box, so the method can leave
            // without testing them.
            MessageBox(text, "Create new module", MB_OK | MB_ICONEXCLAMATION);
            return;
        }
    }
    ScriptModule* module = modules->CreateModule(path);
    module->SetAuthor(describe.m_author);
    module->SetCopyright(describe.m_copyright);
    module->SetName(describe.m_name);
    // The picture is optional. Moving it hands its ownership to the module and leaves the dialog's
    // pointer empty.
    if (describe.m_icon)
        module->SetIcon(std::move(describe.m_icon));
    FillModules();
    SelectLast();
}

void CScriptModules::OnNameChange()
{
    ScriptModule* module = SelectedEditable();
    if (m_filling || !module)
        return;
    CString text;
    GetDlgItemText(kName, text);
    // A name that breaks the rules stays in the edit only; leaving the edit says why.
    if (text == module->GetName() || !CNewModuleDlg::IsNameAllowed(text, module))
        return;
    module->SetName(text);
    // The list shows the modules by their names, so the row must be refreshed as the name changes.
    FillModules();
    // The setup function's name is made from the module's name: after "Chat" becomes "Talk", the
    // button needs a function called "TalkSetup".
    UpdateSetup(module);
    GetDlgItem(kUninstall)->EnableWindow(TRUE);
}

void CScriptModules::OnNameKillFocus()
{
    ScriptModule* module = SelectedEditable();
    if (m_filling || !module)
        return;
    CString text;
    GetDlgItemText(kName, text);
    // An allowed name was already stored by OnNameChange while it was typed, so a difference at
    // this point means that the name was refused.
    if (text == module->GetName())
        return;
    // The stored name goes back first: the box moves the focus, which must not ask again.
    m_filling = true;
    SetDlgItemText(kName, module->GetName());
    m_filling = false;
    CNewModuleDlg::ShowNameRules(this);
}

void CScriptModules::StoreText(int id, const CString& (ScriptModule::*get)() const,
                               void (ScriptModule::*set)(const CString&))
{
    ScriptModule* module = SelectedEditable();
    if (m_filling || !module)
        return;
    CString text;
    GetDlgItemText(id, text);
    if (text == (module->*get)())
        return;
    (module->*set)(text);
    FillModules();
}

void CScriptModules::OnAuthorChange()
{
    StoreText(kAuthor, &ScriptModule::GetAuthor, &ScriptModule::SetAuthor);
}

void CScriptModules::OnCopyrightChange()
{
    StoreText(kCopyright, &ScriptModule::GetCopyright, &ScriptModule::SetCopyright);
}

void CScriptModules::OnSetup()
{
    // This takes any selected module, not just an editable one: a fixed module and the "User"
    // module may have setup functions too.
    ScriptModule* module = Selected();
    if (!module)
        return;
    // The selected module's own function, even when a later module has one of the same name.
    ScriptFunction* function = module->GetFunction(module->FindFunction(SetupFunctionName(*module)));
    if (!function)
        return;
    ob<COutputWnd> current(g_state.currentOutput);
    CVariable args[1];
    // The function is called with a single argument, an empty text.
    args[0].SetText(CString());
    CVariable result;
    // The result is dropped, and the page isn't touched afterwards, because the script may have
    // closed it.
    function->Call(args, CString(), CString(), &current, &result);
}

void CScriptModules::OnFunctions()
{
    ModuleControl* modules = ModuleControl::Current();
    ScriptModule* module = SelectedEditable();
    if (!modules || !module)
        return;
    const HWND self = m_hWnd;
    CMoveFunctionDlg dialog(module, modules->FindById(unsigned(modules->GetUserModuleId())), this);
    dialog.DoModal();
    // Functions may have moved into or out of the module, the setup function among them, so the
    // button is decided again from a fresh lookup.
    if (::IsWindow(self))
        UpdateSetup(Selected());
}

void CScriptModules::OnSaveMenus()
{
    // The selection is checked again here although the button is disabled for other modules; a
    // module that can't be edited is left unchanged.
    if (ScriptModule* module = SelectedEditable())
        module->CaptureMenus();
}

void CScriptModules::OnSaveReactions()
{
    if (ScriptModule* module = SelectedEditable())
        module->CaptureReactions();
}
