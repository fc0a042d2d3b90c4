// CPrefsServers: the preferences window's "Servers" page: the three servers the connect dialog
// tries in order, and the known servers of "Servers.List", copied into a slot with ">>".
#pragma once

#include "ui/ListBox.h"
#include "ui/PropertyPage.h"
#include "windows/HelpButton.h"

class CPrefsServers : public CPropertyPage {
public:
    static constexpr int kServer1 = 1011;  // then port 1, server 2, port 2, server 3, port 3
    static constexpr int kPort3 = 1016;
    static constexpr int kCopy1 = 1187;  // ">>" of the first, second and third server
    static constexpr int kCopy3 = 1189;
    static constexpr int kList = 1190;
    static constexpr int kAdd = 1191;

    CPrefsServers();

    BOOL OnSetActive() override;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnEditChange(UINT id);
    void OnSelChange();
    void OnCopy(UINT id);
    void OnAdd();

    DECLARE_MESSAGE_MAP()

private:
    // The list file's path in the program folder.
    static CString ListPath();
    void UpdateButtons();
    // The selected row's port, 0 for none or for a row that cannot be copied.
    UINT SelectedPort(CString* host = nullptr);

    CHelpButton m_help;
    CListBox m_list;
};
