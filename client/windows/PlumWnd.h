// CPlumWnd: the base of every document window of the client, an MDI child of the main frame.
// It ties the window to the switch bar (a button while it exists, minimising into the bar,
// activity marks) and paints all of its client itself. Derived classes add their own Create,
// which opens the MDI child with CMDIChildWnd::Create, the window's title, one of the styles
// below, rectDefault and the main frame as parent. Without a switch bar (before the main frame
// makes it) a window has no button and minimises the framework's way.
#pragma once

#include "base/Int64.h"
#include "base/String.h"
#include "base/Types.h"
#include "ui/MDIChildWnd.h"

class CMenu;

// The styles of the client's document windows.
enum : DWORD {
    PLUMWND_HIDDEN = 0x40ce0000,          // child, caption, system menu, thick frame, minimise box
    PLUMWND_VISIBLE = 0x50ce0000,         // the same, visible
    PLUMWND_FIXED_VISIBLE = 0x50ca0000,   // visible, without the thick frame
    PLUMWND_FIXED_HIDDEN = 0x40ca0000,
};

class CPropertySheet;

class CPlumWnd : public CMDIChildWnd {
public:
    // New text arrived for the window: its border flashes (at most every 500 ms, only while it
    // is visible, not active, the user allows it and the program is in front) and its switch-bar
    // button is marked.
    void FlashActivity();
    // Moves the window back inside the main frame far enough to be caught with the mouse:
    // 70 pixels at the left, 42 at the right, 60 below the top, 34 above the bottom.
    void KeepInsideClient();
    // Sizes the window so that its client area is width x height, its frame kept as it is.
    void SizeClientTo(int width, int height);
    // Shows the window, restored, as the active one: what its switch-bar button does.
    void BringForward();
    // Moves the window to the top-left corner kept under positionName among the window
    // positions, or to (10, 10) when that corner lies outside the main window's client area.
    void MoveToStoredCorner(const char* positionName);
    // For a window whose client holds a property sheet at 0, 0: sized to fit the sheet exactly,
    // moved to its stored corner and then fitted inside the frame (FitInsideFrame).
    void PlaceAroundSheet(CWnd& sheet, const char* positionName);
    // Places the window whole inside the main frame's client area: the frame grows first where
    // it is too small for it (as far as the screen allows, unless the frame is maximised), then
    // the window moves up and left as far as it must.
    void FitInsideFrame();
    // Creates a property sheet as the window's only child at its client origin and sizes the
    // window to it; FALSE when the sheet could not be made.
    BOOL HoldSheet(CPropertySheet& sheet);

    // The word that names the window's class ("CChanWnd", "CMessageWnd", "CChanInfoWindow",
    // "CTextWindow", "CDCCWnd", "CMOTDWindow" ...): the switch bar and the scheme usage rules
    // know windows by it. Empty in the base: nothing looks such a window up by its kind.
    virtual CString GetClassWord() const;
    // The name the window is found by: its title's first word (a channel window's channel, a
    // private chat's nick); a script text window answers its script name.
    virtual CString GetWindowName() const;
    // A DCC send window's listening port while it holds its listening socket; -1 otherwise.
    virtual int GetDCCId() const;
    // Tab in the window's input line: completes a typed nick prefix from the people the window
    // itself knows (a channel window's nick list). 1 with prefix replaced by the text to insert
    // after it (empty when several nicks match), 0 when none does. The base knows nobody.
    virtual BOOL CompleteNick(CString& prefix) const;

protected:
    int OnCreate(LPCREATESTRUCT cs);
    void OnDestroy();
    void OnMDIActivate(BOOL activate, CWnd* activated, CWnd* deactivated);
    BOOL OnEraseBkgnd(CDC* dc);
    // Minimise is offered only while the window shows, Restore only while it is hidden.
    void OnInitMenuPopup(CMenu* popup, UINT index, BOOL sysMenu);
    void OnSysCommand(UINT id, LPARAM lParam);
    // Menu and keyboard commands with the numbers of system commands take the same path.
    void OnSystemCommandItem(UINT id);

    DECLARE_MESSAGE_MAP()

private:
    // Inverts a 2-pixel outline along the window's edges.
    void InvertOutline();
    // Takes the outline away again, from the loop, once it has been on the screen a while.
    static void FlashTick(HWND hwnd, UINT message, UINT_PTR id, DWORD time);
    void UndrawOutline();

    enum FlashStage { FlashNone, FlashDrawn, FlashOnScreen };

    ULONGLONG m_lastFlash = 0;
    int m_registered = 0;
    FlashStage m_flashStage = FlashNone;
};
