// CScriptModules: the scripting window's page for the installed modules and plug-ins: install,
// create and remove modules, edit a module's name, author and copyright, show its picture, move
// functions between it and the "User" module, take its menu items and reactions back into it
// and run its setup function.
#pragma once

#include "base/String.h"
#include "ui/PropertyPage.h"

class ScriptModule;

class CScriptModules : public CPropertyPage {
public:
    CScriptModules();

    BOOL OnSetActive() override;

    // A path whose extension a short file name cut to its first three letters gets the rest of
    // extension back (compared without regard to case); any other path is returned as it is.
    static CString CompleteExtension(const CString& path, const CString& extension);

protected:
    void OnSelChange();
    void OnInstall();
    void OnUninstall();
    void OnCreate();
    void OnNameChange();
    void OnNameKillFocus();
    void OnAuthorChange();
    void OnCopyrightChange();
    void OnSetup();
    void OnFunctions();
    void OnSaveMenus();
    void OnSaveReactions();
    void OnDrawItem(int id, LPDRAWITEMSTRUCT item);
    void OnPlugInSelChange();
    void OnPlugInInstall();
    void OnPlugInUninstall();
    void OnPlugInSetup();

    DECLARE_MESSAGE_MAP()

private:
    // The selected module, or null.
    ScriptModule* Selected() const;
    // Selected, and neither fixed nor the "User" module.
    ScriptModule* SelectedEditable() const;
    // Shows the list's lines again, keeping the selection.
    void FillModules();
    void FillPlugIns();
    void SelectLast();
    void UpdateSetup(ScriptModule* module);
    // An edit of the selected module's author or copyright, stored when it changed.
    void StoreText(int id, const CString& (ScriptModule::*get)() const, void (ScriptModule::*set)(const CString&));

    // Set while the page writes its own edits, whose change notices must not edit the module.
    bool m_filling = false;
};
