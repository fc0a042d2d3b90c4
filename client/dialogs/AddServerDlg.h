// CAddServerDlg: asks for a server to add to "Servers.List": a description, the server's
// address and its port (1024 to 65535, 7000 at first). OK keeps the dialog open, with a box,
// while the address or the description would not read back from the list as given.
#pragma once

#include "base/String.h"
#include "ui/Dialog.h"

class CAddServerDlg : public CDialog {
public:
    static constexpr UINT kTemplate = 209;
    static constexpr int kDescription = 1075;
    static constexpr int kServer = 1196;
    static constexpr int kPort = 1197;

    explicit CAddServerDlg(CWnd* parent = nullptr);

    CString m_description;
    int m_port = 7000;
    CString m_server;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;
};
