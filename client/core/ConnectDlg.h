// CConnectDlg: the modal "Connect" dialog. It offers the three configured servers, sends the
// chosen one to the network window, lists the progress of the attempt, moves on to the next
// configured server when an attempt fails, and closes once the server has accepted the
// registration. While it is open the network side reaches it as g_connectProgress.
#pragma once

#include "base/String.h"
#include "core/ConnectProgress.h"
#include "ui/ComboBox.h"
#include "ui/Dialog.h"
#include "ui/ListBox.h"

class CConnectDlg : public CDialog, public ConnectProgress {
public:
    // The port used when neither the user nor the settings give one.
    static constexpr UINT DefaultPort = 7000;
    static constexpr int ServicesSubscriptionPriority = 30000;

    explicit CConnectDlg(CWnd* parent = nullptr);
    // Connects to the server at once when the dialog opens (the /Server command).
    CConnectDlg(const CString& server, UINT port, CWnd* parent = nullptr);

    void AddProgress(const CString& text) override;
    void TryNextServer(const CString& text) override;
    void EndAttempt(const CString& text) override;
    BOOL AskServerPassword(CString& password) override;

    // Splits a typed "host:port" or "host port"; port 0 when none (or no number) is given.
    static void SplitServer(const CString& text, CString& host, UINT& port);
    // Which configured servers (0 to 2) were tried in this round; kept between dialogs.
    static BOOL WasTried(int slot);

    CComboBox m_serverBox;
    CListBox m_progressList;
    int m_password = 0;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnCancel() override;
    void OnConnect();
    void OnServerEdited();
    void OnServerChosen();
    void OnProgressSelChange();
    void OnPasswordClicked();
    void OnHelp();
    void OnDestroy();
    LRESULT OnIrcNotify(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    // Sends UM_Connect for the host and port.
    void ConnectTo(const CString& host, UINT port);
    // Connects to the next configured server not yet tried, from `first` on; when none is
    // left, says so and the attempt ends.
    void ConnectNextSlot(int first);

    CString m_givenServer;
    UINT m_givenPort = 0;
    int m_edited = 0;
    int m_connecting = 0;
    // The configured server the user picked in the box (0 to 2).
    int m_chosenSlot = 0;
    // The configured slot behind each entry of the box.
    int m_slotOfEntry[3] = {0, 1, 2};
    int m_numericRequest = 0;
    int m_errorRequest = 0;
};
