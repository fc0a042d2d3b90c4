// CDCCQueryDlg: the face of a DCC offer window (resource 192): who offers which file, and the
// buttons to accept or decline it. It lives as the window's child; the buttons' commands go to
// the window, posted, so that the window may close itself and this dialog with it.
#pragma once

#include "base/String.h"
#include "ui/Dialog.h"

class CDCCQueryDlg : public CDialog {
public:
    static constexpr UINT TemplateId = 192;
    static constexpr UINT NickId = 1207;
    static constexpr UINT FileNameId = 1208;
    static constexpr UINT AcceptId = 1203;
    static constexpr UINT DeclineId = 1204;

    CDCCQueryDlg();

    void SetAcceptText(const CString& text);
    void EnableAccept(BOOL enable);

    CString m_fileName;
    CString m_nick;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // Enter and Esc decide nothing: a file is taken or refused by its buttons only.
    void OnOK() override {}
    void OnCancel() override {}
};
