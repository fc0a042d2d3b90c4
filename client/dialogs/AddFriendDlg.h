// CAddFriendDlg: asks for a friend: the nickname shown in the friends list and the mask that picks the friend out (m_other: the nickname).
#pragma once

#include "dialogs/MaskDlg.h"

class CAddFriendDlg : public CMaskDlg {
public:
    static constexpr UINT kTemplate = 175;

    explicit CAddFriendDlg(CWnd* parent = nullptr);
};
