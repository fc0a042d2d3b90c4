// CMDIFrameWnd: the top-level frame of a multiple-document program. Its MDI client fills what
// the control bars leave and holds the MDI children; the calls here reach it through the WM_MDI
// messages.
#pragma once

#include "ui/FrameWnd.h"

class CMDIChildWnd;
class CMenu;

class CMDIFrameWnd : public CFrameWnd {
public:
    // The MDI client, made when the frame is created.
    HWND m_hWndMDIClient = nullptr;

    // The window menu is accepted and ignored (the frame keeps no menu of windows).
    virtual BOOL CreateClient(LPCREATESTRUCT cs, CMenu* windowMenu);

    void MDIActivate(CWnd* child);
    // The active child (null when none); maximized tells whether it is maximised.
    CMDIChildWnd* MDIGetActive(BOOL* maximized = nullptr) const;
    void MDINext();
    void MDIPrev();
    void MDIMaximize(CWnd* child);
    void MDIRestore(CWnd* child);
    void MDIIconArrange();
    // MDITILE_VERTICAL (side by side), MDITILE_HORIZONTAL (stacked), with MDITILE_SKIPDISABLED.
    void MDITile(int how = MDITILE_VERTICAL);
    void MDICascade(int how = 0);

    CFrameWnd* GetActiveFrame() override;
    // Ctrl+F6 and Ctrl+Tab go to the next child, with Shift to the previous, Ctrl+F4 closes the
    // active one.
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    BOOL OnCreateClient(LPCREATESTRUCT cs, CCreateContext* context) override;
    HWND ClientWindow() const override { return m_hWndMDIClient; }
    // The focus given to the frame goes on to the active child, or the MDI client.
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
