// CUnregisteredChannelDlg: registers a channel that ChanServ called unregistered. Its fields
// are open only to an operator of the channel; ChanServ's answer closes it with a box saying
// what became of the request.
#pragma once

#include "base/String.h"
#include "ui/Dialog.h"

class CUnregisteredChannelDlg : public CDialog {
public:
    static constexpr UINT kTemplate = 185;
    enum : int { kRegister = 3, kDescription = 1028, kPassword = 1113 };

    // withoutPassword: ChanServ spoke of the channel in words whose REGISTER takes the
    // description right after the channel and no channel password.
    CUnregisteredChannelDlg(const CString& channel, bool withoutPassword, CWnd* parent = nullptr);

    // The dialog's reading of one ChanServ notice: true when it ended the dialog.
    bool TakeNotice(const CString& text);

protected:
    BOOL OnInitDialog() override;
    void OnRegister();
    LRESULT OnIrcNotify(WPARAM wParam, LPARAM lParam);
    void OnDestroy();

    DECLARE_MESSAGE_MAP()

private:
    CString m_description;
    CString m_password;
    CString m_channel;
    bool m_withoutPassword;
    bool m_sent = false;
};
