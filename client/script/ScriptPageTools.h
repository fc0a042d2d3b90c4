// What the scripting window's pages share: the installed modules in their combo boxes, adding a
// variable through the add-variable dialog, and the tips that greet a page.
#pragma once

#include "base/String.h"
#include "ui/Messages.h"

#include <functional>

class CComboBox;
class CProgressCtrl;
class CWnd;
class ScriptFunction;
class ScriptModule;
class VariableDefinitions;

// The installed modules' names in order; empty when there is no module manager.
void FillModuleCombo(CComboBox& combo);
// The module that the combo's selected line names, or null.
ScriptModule* SelectedModule(const CComboBox& combo);
// The text of the combo's selected line; empty when none is selected.
CString SelectedText(const CComboBox& combo);
// The line that holds exactly this text, capitals included (functions "wave" and "Wave" are
// two), or -1.
int FindExact(const CComboBox& combo, const CString& text);

// The function of the module with this name in any capitals, or -1. A command word finds its
// function without regard to case, so two names that differ only so would hide one function.
int FindFunctionNoCase(ScriptModule& module, const CString& name);

// Compiles the function's source against its module's variables and gives it the body. On
// failure (also without a grammar) the function keeps what it had; message and position tell
// what went wrong and where.
bool CompileFunction(ScriptModule& module, ScriptFunction& function, CString& message, int& position,
                     CProgressCtrl* progress = nullptr);

// Asks for a name with the add-variable dialog and adds it to the table with add, which throws
// a bad type letter as a CString. The table is found once the dialog has closed: while it was
// open, a script may have reset the modules; none found adds nothing. A refused name (bad type,
// already in the table) is shown in a box "Error adding variable" and adds nothing. True when a
// variable was added.
bool AddVariableFromDialog(CWnd* parent, const std::function<VariableDefinitions*()>& table,
                           const std::function<void(const CString&)>& add);

// A page posts this to itself as it becomes active; its handler calls ShowPageTip. The page is
// shown only once activation has returned, and its tip is to show over it, not over the page
// that was there before.
constexpr UINT UM_ShowPageTip = WM_APP + 0x209;
// Paints the page's sheet - tabs, page and controls - at once, then shows the one-shot tip over
// it; nothing when the page is no longer shown (the user went on, or the window closed).
void ShowPageTip(CWnd& page, UINT tip);
