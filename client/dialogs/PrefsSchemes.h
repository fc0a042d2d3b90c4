// CPrefsSchemes: the preferences window's "Schemes" page: the installed schemes in the order the
// scheme manager tries them, installed, removed, moved, made new, cloned and opened in the scheme
// editor from here. While a scheme is being edited the page is greyed.
#pragma once

#include "ui/ListBox.h"
#include "ui/PropertyPage.h"
#include "windows/HelpButton.h"

class CPrefsSchemes : public CPropertyPage {
public:
    static constexpr UINT kTemplate = 214;
    enum : int {
        kList = 1307, kInstall = 1096, kRemove = 1103, kNew = 1108, kClone = 1109, kEdit = 1099, kUp = 1083,
        kDown = 1309,
    };
    static constexpr UINT_PTR kEditingTimer = 0xFFFF;
    static constexpr UINT kEditingMs = 200;

    CPrefsSchemes();

    BOOL OnSetActive() override;
    BOOL OnKillActive() override;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnSelChange();
    void OnInstall();
    void OnRemove();
    void OnNew();
    void OnClone();
    void OnEdit();
    void OnUp();
    void OnDown();
    void OnTimer(UINT_PTR id);
    void OnDestroy();

    DECLARE_MESSAGE_MAP()

private:
    // The path chosen in a save dialog with this title, empty on Cancel.
    CString AskNewPath(const char* title);
    void Refill(bool selectLast);
    void UpdateButtons();

    CHelpButton m_help;
    CListBox m_list;
    bool m_greyed = true;
};
