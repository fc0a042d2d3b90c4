// CNickChangeDlg: asks for a new nickname and, when the user already registered it, its
// NickServ password. It refuses an empty nick and characters a nick may not hold; it sends
// nothing itself: the caller reads the fields after OK.
#pragma once

#include "base/String.h"
#include "ui/Dialog.h"

class CNickChangeDlg : public CDialog {
public:
    static constexpr UINT kTemplate = 154;
    enum : int { kNickname = 1120, kPassword = 1121 };
    static constexpr int kMaxNickname = 30;

    explicit CNickChangeDlg(CWnd* parent = nullptr);

    // The first character of a nick that a nick may not hold, or -1 when there is none.
    static int FirstBadCharacter(const CString& nick);
    // What the user is told when a nick holds such a character.
    static constexpr const char* kBadCharacterText =
        "The nickname you choose must not include any characters other than these: "
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789{}[]`-_";

    CString m_nickname;
    CString m_password;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
};
