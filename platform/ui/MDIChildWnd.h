// CMDIChildWnd: a document window inside an MDI frame's client. It comes with a frame of its
// own (caption, buttons, border), is activated by a click or by the calls below, can be
// minimised to a caption bar along the bottom of the client, maximised to fill it, tiled and
// cascaded. Made with new; it deletes itself after its last message.
#pragma once

#include "ui/FrameWnd.h"

class CMDIFrameWnd;

class CMDIChildWnd : public CFrameWnd {
public:
    // parent: the MDI frame (null: the application's main window). rectDefault places the
    // window at the next cascade place with three quarters of the client's size. A visible
    // child is activated at once, and maximised when the active one was.
    virtual BOOL Create(LPCTSTR className, LPCTSTR title, DWORD style = WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW,
                        const RECT& rect = rectDefault, CMDIFrameWnd* parent = nullptr, CCreateContext* context = nullptr);

    CMDIFrameWnd* GetMDIFrame() const;
    void MDIActivate();
    void MDIDestroy();
    void MDIMaximize();
    void MDIRestore();

protected:
    // What MDI children do by default: WM_CHILDACTIVATE and a focus they get activate them;
    // SC_NEXTWINDOW and SC_PREVWINDOW move on to the next child; a minimised active child
    // passes activation on.
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    HWND Client() const;
};
