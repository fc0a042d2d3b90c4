// CFrameWnd: a window that frames others: it lays out its children (control bars that claim
// room along its edges, then the one that fills the rest) and deletes its own object after its
// last message, so frames are made with new.
#pragma once

#include "gfx/Rect.h"
#include "ui/Accelerator.h"
#include "ui/Wnd.h"

// Accepted where a creation context is passed; nothing here uses documents or views.
struct CCreateContext {};

// Style bit of frames: the title follows the document (there are none, so it stays).
enum : DWORD { FWS_ADDTOTITLE = 0x00008000 };

// Sides a control bar may dock on.
enum : DWORD {
    CBRS_ALIGN_LEFT = 0x1000,
    CBRS_ALIGN_TOP = 0x2000,
    CBRS_ALIGN_RIGHT = 0x4000,
    CBRS_ALIGN_BOTTOM = 0x8000,
    CBRS_ALIGN_ANY = 0xF000,
};

// WM_SIZEPARENT: each child that claims room along the frame's edges moves itself into rect
// and takes what it uses out of it; the frame gives what is left to its client window.
struct SIZEPARENTPARAMS {
    RECT rect;
    SIZE sizeTotal;
    BOOL bStretch;
};

// The child id of the window that fills a frame.
enum : UINT { AFX_IDW_PANE_FIRST = 0xE900 };

class CFrameWnd : public CWnd {
public:
    // The rectangle that leaves the place and size to the window manager.
    static const CRect rectDefault;

    BOOL Create(LPCTSTR className, LPCTSTR title, DWORD style = WS_OVERLAPPEDWINDOW, const RECT& rect = rectDefault,
                CWnd* parent = nullptr, LPCTSTR menuName = nullptr, DWORD exStyle = 0, CCreateContext* context = nullptr);
    // A top-level frame titled from string resource `resourceId` (up to its first line break;
    // the application's name when there is none) with icon resource `resourceId` when there is one,
    // and the keyboard accelerators of that id when there are some.
    virtual BOOL LoadFrame(UINT resourceId, DWORD style = DWORD(WS_OVERLAPPEDWINDOW) | FWS_ADDTOTITLE, CWnd* parent = nullptr,
                           CCreateContext* context = nullptr);
    // Places the bars and then the client window over what they leave.
    virtual void RecalcLayout(BOOL notify = TRUE);
    void EnableDocking(DWORD sides) { m_dockSides = sides; }
    DWORD DockingSides() const { return m_dockSides; }
    // The active frame inside this one: the active MDI child of an MDI frame, else itself.
    virtual CFrameWnd* GetActiveFrame() { return this; }
    // Key presses in the frame and its children go through its accelerators first.
    BOOL PreTranslateMessage(MSG* msg) override;

    HACCEL m_hAccelTable = nullptr;

protected:
    // Deletes the object: frames are made with new.
    void PostNcDestroy() override;
    int OnCreate(LPCREATESTRUCT cs);
    // Makes the window that fills the frame; an MDI frame makes its MDI client here.
    virtual BOOL OnCreateClient(LPCREATESTRUCT cs, CCreateContext* context);
    void OnSize(UINT type, int cx, int cy);
    // The window that fills what the bars leave.
    virtual HWND ClientWindow() const;

    DECLARE_MESSAGE_MAP()

private:
    DWORD m_dockSides = 0;
};
