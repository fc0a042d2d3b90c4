/*
 * Turns command lines typed on a property page into a marked, compiled function of the chosen
 * module, and reads them back out of its source. Choosing a module fills the alias list, naming an
 * alias loads it or starts a new one, and Set replaces the function and compiles it. The Set
 * button's enabled state records unset edits, and m_loaded names the alias the lines belong to. A
 * switch asks MayDropChanges first, and a refused one puts the old choice back.
 */
#include "script/ScriptAliases.h"

#include "base/Resource.h"
#include "core/ReportBug.h"
#include "script/ModuleControl.h"
#include "script/ScriptModule.h"
#include "script/ScriptPageTools.h"
#include "ui/Button.h"
#include "ui/ComboBox.h"
#include "ui/ControlMessageMap.h"
#include "ui/DialogTemplate.h"
#include "ui/Edit.h"
#include "ui/MessageBox.h"
#include "ui/PropertySheet.h"
#include "ui/Static.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr UINT kTemplate = 208;
constexpr UINT UM_CheckAliasName = WM_APP + 0x208;

enum : int {
    kModule = 1066,
    kAlias = 1067,
    kLines = 1074,
    kSet = 1137,
};

const DialogItemTemplate kItems[] = {
    {"STATIC", 0xFFFF, 6, 6, 332, 9, "1. Select a module to include this alias in (if in doubt, choose \"User\")", SS_LEFT},
    {"COMBOBOX", kModule, 6, 17, 150, 90, "", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST},
    {"STATIC", 0xFFFF, 6, 36, 332, 9, "2. Type a name for the alias (or select an existing alias to edit)", SS_LEFT},
    {"COMBOBOX", kAlias, 6, 47, 150, 90, "", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL},
    {"STATIC", 0xFFFF, 6, 66, 332, 18,
     "3. Enter one or more IRC-command lines which will be run when you type the name of this alias.", SS_LEFT},
    {"EDIT", kLines, 6, 86, 250, 112, "",
     WS_TABSTOP | WS_BORDER | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_WANTRETURN},
    {"BUTTON", kSet, 262, 86, 76, 14, "Set", WS_TABSTOP},
    {"STATIC", 0xFFFF, 262, 106, 76, 92,
     "In the lines, %sC% and %sN% stand for the current channel and nick, %sNorC% for either. "
     "%sA1%, %sA2% ... stand for the words typed after the alias; the last one takes the rest of the line.",
     SS_LEFT | SS_NOPREFIX},
};

const DialogTemplate kDialog{WS_CHILD | WS_CAPTION, 0, 0, 0, 344, 204, "Aliases", "MS Sans Serif", 8, kItems};

const ResourceEntry kResources[] = {DialogResource(kTemplate, kDialog)};
const ResourceRegistration kRegistration(kResources);

// IsAlias knows an alias by this text at the very start of its source, so it must stay the opening
// of kMarkerLines. With another text, aliases already stored would drop out of the list and
// CheckName would refuse their names.
const char* const kMarker = "// This is an automatically-generated alias";
const char* const kMarkerLines =
    "// This is an automatically-generated alias\r\n// If you modify it in Editor, DELETE THESE 2 LINES.\r\n";

// Plain ranges rather than isalnum, whose answer depends on the locale and which is undefined for
// negative char values.
bool IsAsciiAlnum(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// A typed command runs a function of its word in any capitals, so a name stands for every
// function it matches that way.
bool SameName(const ScriptFunction& function, const CString& name)
{
    return function.GetName().CompareNoCase(name) == 0;
}

}  // namespace

BEGIN_MESSAGE_MAP(CScriptAliases, CPropertyPage)
    ON_CBN_SELCHANGE(kModule, OnModuleChange)
    ON_CBN_SELCHANGE(kAlias, OnAliasChange)
    ON_CBN_KILLFOCUS(kAlias, OnAliasKillFocus)
    ON_EN_SETFOCUS(kLines, OnLinesSetFocus)
    ON_EN_CHANGE(kLines, OnLinesChange)
    ON_BN_CLICKED(kSet, OnSet)
    ON_MESSAGE(UM_CheckAliasName, OnCheckName)
END_MESSAGE_MAP()

CScriptAliases::CScriptAliases() : CPropertyPage(kTemplate) {}

bool CScriptAliases::IsAlias(const CString& source)
{
    return source.Left(int(std::strlen(kMarker))) == kMarker;
}

// For the name Greet and the line "/msg %sA2% hi" the highest digit is 2, so arguments becomes 2
// and the head reads "Greet <sA1,sA2 >". sA1 is declared although the line skips it.
CString CScriptAliases::MakeSource(const CString& name, const CString& lines, int& arguments)
{
    // Only a digit 1 to 9 right after "%sA" names an argument, so "%sA12%" is the first and
    // "%sAway%" none.
    arguments = 0;
    for (int at = lines.Find("%sA"); at >= 0; at = lines.Find("%sA", at + 1)) {
        const char next = at + 3 < lines.GetLength() ? lines[at + 3] : '\0';
        if (next >= '1' && next <= '9')
            arguments = std::max(arguments, next - '0');
    }
    CString head = name + " <";
    for (int i = 1; i <= arguments; ++i) {
        CString parameter;
        parameter.Format("sA%i,", i);
        head += parameter;
    }
    // Turns the comma after the last parameter into a blank. Without arguments the last character
    // is the "<", which must stay, giving "Greet <>".
    if (arguments > 0)
        head.SetAt(head.GetLength() - 1, ' ');
    head += ">\r\n{\r\n";
    // The closing brace needs a line of its own. The break is added just when the text lacks one
    // at its end, so lines that come back through LinesOf, which keeps the final break, do not
    // grow by a blank line at each Set.
    CString body = lines;
    if (body.IsEmpty() || body[body.GetLength() - 1] != '\n')
        body += "\r\n";
    return kMarkerLines + head + body + "}";
}

CString CScriptAliases::LinesOf(const CString& source)
{
    const int open = source.Find('{');
    if (open < 0)
        return CString();
    const int lineEnd = source.Find('\n', open);
    const int from = lineEnd < 0 ? source.GetLength() : lineEnd + 1;
    // Up to the last brace: a command line may hold "}" itself.
    const int close = source.ReverseFind('}');
    return close > from ? source.Mid(from, close - from) : CString();
}

CComboBox& CScriptAliases::ModuleCombo()
{
    return *static_cast<CComboBox*>(GetDlgItem(kModule));
}

CComboBox& CScriptAliases::AliasCombo()
{
    return *static_cast<CComboBox*>(GetDlgItem(kAlias));
}

// Looks the module up by name on each call, so no pointer to it is kept between messages. The
// result is null when no module is chosen or there is no module control, so callers test it.
ScriptModule* CScriptAliases::Module()
{
    ModuleControl* modules = ModuleControl::Current();
    return modules && !m_moduleName.IsEmpty() ? modules->FindByName(m_moduleName) : nullptr;
}

CString CScriptAliases::AliasName()
{
    CString name;
    AliasCombo().GetWindowText(name);
    return name;
}

// SetCurSel sends no CBN_SELCHANGE, so OnAliasChange can call this to restore a name without being
// entered again.
void CScriptAliases::SetAliasName(const CString& name)
{
    const int index = name.IsEmpty() ? -1 : FindExact(AliasCombo(), name);
    AliasCombo().SetCurSel(index);
    if (index < 0)
        AliasCombo().SetWindowText(name);
}

// The button doubles as the flag: OnLinesChange enables it, while Load, OnSet and OnSetActive
// disable it. Enabling or disabling it for another reason would raise needless questions or lose
// edits silently.
bool CScriptAliases::HasUnsetChanges()
{
    return GetDlgItem(kSet)->IsWindowEnabled() != FALSE;
}

bool CScriptAliases::MayDropChanges(const char* switchingTo)
{
    if (!HasUnsetChanges())
        return true;
    CString question = "You have made changes to this alias. Switching to a different ";
    question += switchingTo;
    question += ", without first clicking Set, will lose these changes.\n\nAre you sure you want to lose your changes?";
    return MessageBox(question, "Confirmation", MB_YESNO | MB_ICONQUESTION) != IDNO;
}

// The flag is up while the text is replaced, so that a change notification arriving meanwhile is
// not taken for typing and does not enable Set.
void CScriptAliases::SetLines(const CString& text)
{
    m_settingText = true;
    SetDlgItemText(kLines, text);
    m_settingText = false;
}

BOOL CScriptAliases::OnSetActive()
{
    CPropertyPage::OnSetActive();
    SetLines(CString());
    m_loaded.Empty();
    for (int id : {kAlias, kLines, kSet})
        GetDlgItem(id)->EnableWindow(FALSE);
    FillModuleCombo(ModuleCombo());
    ModuleCombo().SetCurSel(-1);
    m_moduleName.Empty();
    return TRUE;
}

BOOL CScriptAliases::OnKillActive()
{
    return MayDropChanges("window");
}

void CScriptAliases::OnModuleChange()
{
    if (!MayDropChanges("module")) {
        ModuleCombo().SetCurSel(FindExact(ModuleCombo(), m_moduleName));
        return;
    }
    ModuleChosen();
}

// Also run by OnSet to list the new function, so it leaves the lines and the Set button alone. It
// does empty the name and m_loaded, which OnSet then restores.
void CScriptAliases::ModuleChosen()
{
    ScriptModule* module = SelectedModule(ModuleCombo());
    m_moduleName = module ? module->GetName() : CString();
    AliasCombo().ResetContent();
    AliasCombo().EnableWindow(module != nullptr);
    GetDlgItem(kLines)->EnableWindow(module != nullptr);
    if (!module)
        return;
    for (int i = 0; i < module->GetFunctionCount(); ++i) {
        const ScriptFunction* function = module->GetFunction(i);
        if (IsAlias(function->GetSource()))
            AliasCombo().AddString(function->GetName());
    }
    SetAliasName(CString());
    m_loaded.Empty();
    GotoDlgCtrl(&AliasCombo());
}

void CScriptAliases::OnAliasChange()
{
    if (!MayDropChanges("alias")) {
        SetAliasName(m_loaded);
        return;
    }
    const int selected = AliasCombo().GetCurSel();
    if (selected < 0) {
        SetLines(CString());
        m_loaded.Empty();
        GetDlgItem(kSet)->EnableWindow(FALSE);
        return;
    }
    // The list entry is read, not the edit part: during CBN_SELCHANGE that part still holds the
    // former text.
    CString name;
    AliasCombo().GetLBText(selected, name);
    Load(name);
}

ScriptFunction* CScriptAliases::FindAlias(const CString& name)
{
    ScriptModule* module = Module();
    if (!module)
        return nullptr;
    if (ScriptFunction* exact = module->GetFunction(module->FindFunction(name)); exact && IsAlias(exact->GetSource()))
        return exact;
    for (int i = 0; i < module->GetFunctionCount(); ++i) {
        ScriptFunction* function = module->GetFunction(i);
        if (SameName(*function, name) && IsAlias(function->GetSource()))
            return function;
    }
    return nullptr;
}

void CScriptAliases::Load(const CString& name)
{
    ScriptFunction* function = FindAlias(name);
    if (!function)
        return;
    SetLines(LinesOf(function->GetSource()));
    m_loaded = function->GetName();
    // The combo box takes over the stored capitals: typing GREET for an alias stored as Greet
    // loads it and shows Greet.
    if (m_loaded != name)
        SetAliasName(m_loaded);
    GetDlgItem(kSet)->EnableWindow(FALSE);
}

void CScriptAliases::OnAliasKillFocus()
{
    // Where the focus went is known only once it got there.
    if (!m_checkPosted) {
        m_checkPosted = true;
        PostMessage(UM_CheckAliasName);
    }
}

LRESULT CScriptAliases::OnCheckName(WPARAM, LPARAM)
{
    m_checkPosted = false;
    // Only a move to another control of this page leaves the name; a box, another window or
    // the page's tabs do not.
    const HWND focus = ::GetFocus();
    CComboBox& alias = AliasCombo();
    if (!focus || !::IsChild(m_hWnd, focus) || focus == alias.m_hWnd || ::IsChild(alias.m_hWnd, focus) ||
        !IsWindowVisible() || !alias.IsWindowEnabled())
        return 0;
    const CString name = AliasName();
    // A name equal to m_loaded in any capitals ends here, so going back to the lines does not
    // reload them over unset edits.
    if (!CheckName(name) || name.CompareNoCase(m_loaded) == 0)
        return 0;
    if (FindAlias(name)) {
        if (MayDropChanges("alias"))
            Load(name);
        else
            SetAliasName(m_loaded);
    } else {
        // The lines now stand for the new alias: a refused switch must bring back this name,
        // or Set would write them over the alias they were loaded from.
        m_loaded = name;
    }
    return 0;
}

// Greet2 passes; greet and My-Alias do not, nor does a name that a function without the marker has
// in any capitals. An existing alias of the same name is no obstacle, which is what lets OnSet
// replace it.
bool CScriptAliases::CheckName(const CString& name)
{
    const char* text = nullptr;
    const char* caption = "Invalid function name";
    ScriptModule* module = Module();
    bool inUse = false;
    for (int i = 0; module && i < module->GetFunctionCount(); ++i) {
        const ScriptFunction* function = module->GetFunction(i);
        inUse = inUse || (SameName(*function, name) && !IsAlias(function->GetSource()));
    }
    if (name.IsEmpty()) {
        text = "You must enter a function name.";
        caption = "Function name required";
    } else if (name[0] < 'A' || name[0] > 'Z' ||
               !std::all_of(name.c_str(), name.c_str() + name.GetLength(), IsAsciiAlnum)) {
        text = "No characters are permitted inside an alias name except letters and numbers. The first character must be an upper-case letter.";
    } else if (inUse) {
        text = "That function name is in use by another script function. Choose another name for your alias.";
    }
    if (!text)
        return true;
    MessageBox(text, caption, MB_OK | MB_ICONSTOP);
    GotoDlgCtrl(&AliasCombo());
    return false;
}

// Lines cannot be entered before there is a name. When the user tabs here from an empty name, the
// focus is back in the combo box by the time the posted check arrives, so OnCheckName returns
// early and no box appears.
void CScriptAliases::OnLinesSetFocus()
{
    if (AliasName().IsEmpty())
        GotoDlgCtrl(&AliasCombo());
}

void CScriptAliases::OnLinesChange()
{
    if (!m_settingText)
        GetDlgItem(kSet)->EnableWindow(TRUE);
}

void CScriptAliases::OnSet()
{
    const CString name = AliasName();
    // A name typed and never left is checked here; the lines stay for another try.
    if (!CheckName(name))
        return;
    GetDlgItem(kSet)->EnableWindow(FALSE);
    ScriptModule* module = Module();
    if (!module) {
        ReportBug("ScriptAliases", __LINE__);
        return;
    }
    // The alias of this name in other capitals too: two would leave the command running one of them.
    for (int i = module->GetFunctionCount(); i-- > 0;) {
        // Counting down keeps a removal from shifting the functions still to be visited. CheckName
        // has already refused the name of any function that is not an alias, so only aliases are
        // removed here.
        if (SameName(*module->GetFunction(i), name))
            module->RemoveFunction(i);
    }
    ScriptFunction* function = module->AddFunction(name);
    CString lines;
    GetDlgItemText(kLines, lines);
    int arguments = 0;
    const CString source = MakeSource(name, lines, arguments);
    for (int i = 1; i <= arguments; ++i) {
        CString parameter;
        parameter.Format("sA%i", i);
        function->AddLocalVariable(parameter);
    }
    function->SetSource(source);
    CString message;
    int position = 0;
    if (!CompileFunction(*module, *function, message, position)) {
        MessageBox("An error was detected during compilation. Make sure you start each line with a / and do not include any other lines.",
                   "Script compilation error", MB_OK | MB_ICONSTOP);
        GetDlgItem(kLines)->SetFocus();
    }
    // This rebuilds the list but clears the name and m_loaded and moves the focus to the combo
    // box, so all three are set again below. With m_loaded equal to the name, the check posted
    // when the combo box loses the focus finds nothing to do.
    ModuleChosen();
    SetAliasName(name);
    m_loaded = name;
    GetDlgItem(kLines)->SetFocus();
}
