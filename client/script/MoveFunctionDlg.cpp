/*
 * Shows the functions of the user module and of one other module side by side and moves the
 * selected one across. Both arrow handlers pass the selected row to Move, which carries the
 * function over, compiles it again for its new module and reports in a box why it refused or what
 * is left to do. After a successful move Fill rebuilds both lists, so that row numbers match
 * function indexes again. The dialog keeps module ids and looks the modules up at each use, so a
 * module that has gone yields null.
 */
#include "script/MoveFunctionDlg.h"

#include "base/Resource.h"
#include "script/ModuleControl.h"
#include "script/ScriptFunction.h"
#include "script/ScriptModule.h"
#include "script/ScriptPageTools.h"
#include "ui/Button.h"
#include "ui/DialogTemplate.h"
#include "ui/ListBox.h"
#include "ui/Static.h"

namespace {

constexpr UINT kTemplate = 151;
constexpr int kUserList = 1048;
constexpr int kModuleList = 1049;
constexpr int kToModule = 4;
constexpr int kToUser = 3;

// LBS_NOTIFY is what makes a list send LBN_SELCHANGE, without which the arrow buttons would stay
// disabled. LBS_SORT must stay out, because a row number is used directly as a function index.
constexpr DWORD kList = WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT;

const DialogItemTemplate kItems[] = {
    {"STATIC", UINT(-1), 7, 7, 100, 8, "User functions", SS_LEFT},
    {"LISTBOX", kUserList, 7, 17, 100, 100, "", kList},
    {"BUTTON", kToModule, 113, 45, 24, 14, ">>", WS_TABSTOP | WS_DISABLED},
    {"BUTTON", kToUser, 113, 65, 24, 14, "<<", WS_TABSTOP | WS_DISABLED},
    {"STATIC", UINT(-1), 143, 7, 100, 8, "Module functions", SS_LEFT},
    {"LISTBOX", kModuleList, 143, 17, 100, 100, "", kList},
    {"BUTTON", IDOK, 193, 123, 50, 14, "Close", WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON},
};

const DialogTemplate kDialog{WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 0, 250, 144, "Move Functions",
                             "MS Sans Serif", 8, kItems};

const ResourceEntry kResources[] = {DialogResource(kTemplate, kDialog)};
const ResourceRegistration kRegistration(kResources);

}  // namespace

BEGIN_MESSAGE_MAP(CMoveFunctionDlg, CDialog)
    ON_BN_CLICKED(kToModule, OnToModule)
    ON_BN_CLICKED(kToUser, OnToUser)
    ON_LBN_SELCHANGE(kUserList, OnSelChange)
    ON_LBN_SELCHANGE(kModuleList, OnSelChange)
END_MESSAGE_MAP()

CMoveFunctionDlg::CMoveFunctionDlg(ScriptModule* module, ScriptModule* user, CWnd* parent)
    : CDialog(kTemplate, parent), m_moduleId(module ? module->GetId() : 0), m_userId(user ? user->GetId() : 0)
{
}

// An id of 0 means that the constructor was given no module, so it is never looked up.
ScriptModule* CMoveFunctionDlg::Module() const
{
    ModuleControl* modules = ModuleControl::Current();
    return modules && m_moduleId ? modules->FindById(m_moduleId) : nullptr;
}

ScriptModule* CMoveFunctionDlg::User() const
{
    ModuleControl* modules = ModuleControl::Current();
    return modules && m_userId ? modules->FindById(m_userId) : nullptr;
}

BOOL CMoveFunctionDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    Fill();
    return TRUE;
}

// A null module leaves its list empty, since the loop tests the pointer before asking for the
// count.
void CMoveFunctionDlg::Fill()
{
    const std::pair<int, ScriptModule*> lists[] = {{kUserList, User()}, {kModuleList, Module()}};
    for (const auto& [id, module] : lists) {
        auto* list = static_cast<CListBox*>(GetDlgItem(id));
        list->ResetContent();
        for (int i = 0; module && i < module->GetFunctionCount(); ++i)
            list->AddString(module->GetFunction(i)->GetName());
    }
    // Refilling from code sends no LBN_SELCHANGE, so the buttons are updated by hand; with both
    // selections cleared, both become disabled.
    OnSelChange();
}

void CMoveFunctionDlg::OnSelChange()
{
    // GetCurSel gives a negative value when no row is selected.
    auto selected = [this](int id) { return static_cast<CListBox*>(GetDlgItem(id))->GetCurSel() >= 0; };
    GetDlgItem(kToModule)->EnableWindow(selected(kUserList) ? TRUE : FALSE);
    GetDlgItem(kToUser)->EnableWindow(selected(kModuleList) ? TRUE : FALSE);
}

// Every refusal comes before the first change, so false means that both modules are as they were.
// True means the function has moved, even if it can't be run yet.
bool CMoveFunctionDlg::Move(ScriptModule& from, int index, ScriptModule& to, CWnd* owner)
{
    ScriptFunction* function = from.GetFunction(index);
    if (!function)
        return false;
    const HWND box = owner ? owner->m_hWnd : nullptr;
    // The function's body may be the one running, waiting in a box of its own.
    if (ScriptFunction::NestingDepth() > 0) {
        ::MessageBox(box, "A script is running; functions can be moved once it has finished.", "Move Functions",
                     MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    // Letter case is ignored: "greet" can't join a module that has "Greet".
    const int clash = FindFunctionNoCase(to, function->GetName());
    if (clash >= 0) {
        CString text;
        text.Format("The module \"%s\" already has a function called %s, so %s can't be moved there. Rename or "
                    "delete one of them first.",
                    to.GetName().c_str(), to.GetFunction(clash)->GetName().c_str(), function->GetName().c_str());
        ::MessageBox(box, text, "Move Functions", MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    // A function with neither body nor source passes this test, as it has nothing to compile.
    if (function->GetBody() && function->GetSource().IsEmpty()) {
        CString text;
        text.Format("The function %s came without its source text, so it can't be compiled for another module; it "
                    "stays where it is.",
                    function->GetName().c_str());
        ::MessageBox(box, text, "Move Functions", MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    ScriptFunction* copy = to.AddFunction(function->GetName());
    *copy = *function;
    // Set after the assignment, so that the copy belongs to its new module whatever was copied
    // over. From the removal on, only copy may be used, not function.
    copy->SetModule(&to);
    from.RemoveFunction(index);
    // Compiled code names module-wide variables by their numbers in its module's table, which in
    // another module are other variables: the body is compiled again for its new module, and one
    // that does not compile there, or whose source has changed since, is not run at all.
    if (!copy->GetBody())
        return true;
    CString message;
    int position = 0;
    // When IsCompiled is false the compile is skipped and message stays empty, which selects the
    // first of the two texts below.
    if (copy->IsCompiled() && CompileFunction(to, *copy, message, position))
        return true;
    // The source is taken before the compiled body is dropped and set again afterwards, so the
    // user's text is kept for the Editor page.
    const CString source = copy->GetSource();
    copy->SetCompiled(nullptr);
    copy->SetSource(source);
    CString text;
    if (message.IsEmpty())
        text.Format("The function %s was moved with changes that weren't compiled; compile it on the Editor page "
                    "before it is run.",
                    copy->GetName().c_str());
    else
        text.Format("The function %s was moved, but it doesn't compile in the module \"%s\": %s\n\nPut it right "
                    "and compile it on the Editor page before it is run.",
                    copy->GetName().c_str(), to.GetName().c_str(), message.c_str());
    ::MessageBox(box, text, "Move Functions", MB_OK | MB_ICONEXCLAMATION);
    return true;
}

void CMoveFunctionDlg::OnToModule()
{
    const int index = static_cast<CListBox*>(GetDlgItem(kUserList))->GetCurSel();
    ScriptModule* user = User();
    ScriptModule* module = Module();
    // A refused move skips Fill, so the selection stays where it was.
    if (user && module && index >= 0 && Move(*user, index, *module, this))
        Fill();
}

void CMoveFunctionDlg::OnToUser()
{
    const int index = static_cast<CListBox*>(GetDlgItem(kModuleList))->GetCurSel();
    ScriptModule* user = User();
    ScriptModule* module = Module();
    if (user && module && index >= 0 && Move(*module, index, *user, this))
        Fill();
}
