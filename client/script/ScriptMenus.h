// CScriptMenus: the scripting window's page for the four user popup menus: their items side by
// side, the selected item's caption, function, confirmation and owner module, and which menus
// pull in the items of others. Edits go straight into the menus, which the preferences save.
#pragma once

#include "base/String.h"
#include "ui/PropertyPage.h"
#include "windows/HelpButton.h"

class CListBox;
class UserMenu;

class CScriptMenus : public CPropertyPage {
public:
    CScriptMenus();

    BOOL OnSetActive() override;

protected:
    void DoDataExchange(CDataExchange* dx) override;

    void OnListSelChange(UINT id);
    void OnColumnButton(UINT id);
    void OnSeparator();
    void OnAction();
    void OnCaptionChange();
    void OnFunctionChange();
    void OnConfirm();
    void OnOwnerChange();
    void OnInclusion(UINT id);

    DECLARE_MESSAGE_MAP()

private:
    // The column (0 to 3) whose list or button has that id, or -1.
    static int ColumnOf(UINT id);
    UserMenu* MenuOf(int column) const;
    CListBox* ListOf(int column) const;
    // The current item's index in its menu, or -1 when there is none.
    int CurrentIndex() const;
    // Makes the selected line of that column's list the current item (column -1: none).
    void Select(int column);
    void ShowItemFields(bool action);
    void FocusCaption();
    // Gives the current item that caption, rewrites its line and shows it again.
    void SetCaption(int index, const CString& caption);
    void OnAdd(int column);
    void OnDelete(int column);
    void OnMove(int column, int delta);

    CHelpButton m_help;
    int m_column = -1;
    // Set while the page writes its own controls, whose change notices must not edit the item.
    bool m_filling = false;
};
