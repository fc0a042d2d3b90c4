// CGenericDlgWindow: a document window whose whole client is a dialog made from a template
// (the server-links list and windows like it). The window takes the dialog's size.
#pragma once

#include "base/String.h"
#include "windows/PlumWnd.h"

class CDialog;

class CGenericDlgWindow : public CPlumWnd {
public:
    using CMDIChildWnd::Create;
    // dialog: made from templateId as the window's child; it stays the caller's.
    virtual BOOL Create(CDialog* dialog, UINT templateId, LPCTSTR title);

protected:
    int OnCreate(LPCREATESTRUCT cs);

    DECLARE_MESSAGE_MAP()

private:
    CDialog* m_dialog = nullptr;
    UINT m_templateId = 0;
    CString m_title;
};
