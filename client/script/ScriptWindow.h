// CScriptWindow: the document window "Scripting", one at a time, holding the sheet of the six
// scripting pages (intro, menus, reactions, editor, modules, aliases). It opens where it was
// left ("~Scripting" among the window positions), fitted to the sheet, and saves every setting
// when it goes. Closing it asks the page shown, as leaving that page would.
#pragma once

#include "script/ScriptAliases.h"
#include "script/ScriptEditor.h"
#include "script/ScriptIntro.h"
#include "script/ScriptMenus.h"
#include "script/ScriptModules.h"
#include "script/ScriptReactions.h"
#include "ui/PropertySheet.h"
#include "windows/PlumWnd.h"

class CScriptWindow : public CPlumWnd {
public:
    static constexpr const char* PositionName = "~Scripting";
    // Page numbers in the sheet.
    enum Page { IntroPage, MenusPage, ReactionsPage, EditorPage, ModulesPage, AliasesPage };

    // Sets g_scriptWindow; the destructor clears it.
    CScriptWindow();
    ~CScriptWindow() override;

    using CMDIChildWnd::Create;
    virtual BOOL Create();

    // Brings the open scripting window forward, or opens one.
    static void Open();

    CPropertySheet& GetSheet() { return m_sheet; }
    CScriptEditor& GetEditor() { return m_editor; }

protected:
    int OnCreate(LPCREATESTRUCT cs);
    void OnClose();
    void OnDestroy();

    DECLARE_MESSAGE_MAP()

private:
    CScriptIntro m_intro;
    CScriptMenus m_menus;
    CScriptEditor m_editor;
    CScriptReactions m_reactions;
    CScriptModules m_modules;
    CScriptAliases m_aliases;
    // After the pages, so that it goes first: its list of pages must not outlive them.
    CPropertySheet m_sheet;
};

// The scripting window while it exists, else null.
extern CScriptWindow* g_scriptWindow;
