// CSwitchBarWnd: the bar along the bottom of the main frame with one button per document window,
// in the order the windows opened. It replaces minimising: a minimised window is hidden and
// lives on as its button. A button shows the window's icon and short title, looks pressed for
// the active window, has a red title for unseen activity, a grey one for a hidden window, and
// may show a transfer's progress. The bar's right end shows the server lag. When the buttons no
// longer fit at their smallest, two arrows before the lag page through them, so that every
// window keeps a button within reach and none is drawn over the lag. The bar also finds
// the open window for a channel, a nick, a script text window or a DCC port.
#pragma once

#include "base/Int64.h"
#include "base/String.h"
#include "gfx/Font.h"
#include "ui/ControlBar.h"

#include <vector>

class CMDIFrameWnd;
class CPlumWnd;

class CSwitchBarWnd : public CDialogBar {
public:
    // Commands acting on the chosen button (the one last right-clicked): close its window;
    // show and activate it.
    enum : UINT { ID_CLOSE_WINDOW = 7000, ID_SHOW_WINDOW = 7001 };

    // Sets g_switchBar; the destructor clears it.
    CSwitchBarWnd();
    ~CSwitchBarWnd() override;

    // Docks the bar along the bottom of the main frame (frame: the CMDIFrameWnd).
    BOOL Create(CWnd* frame);

    // FALSE refuses a second channel, private-message or channel-information window whose
    // name (first title word) equals, without regard to case, that of one of its own class.
    BOOL AddWindow(CPlumWnd* window);
    void RemoveWindow(CPlumWnd* window);
    // Hides the window behind its button; the active one hands activation on.
    void MinimizeWindow(CPlumWnd* window);
    // Shows the window again, activated, with its activity seen.
    void RestoreWindow(CPlumWnd* window);
    // Marks the button red when the window is hidden, or, with the preference "Non-minimised
    // red", when it is not the active one.
    void MarkActivity(CPlumWnd* window);
    // A transfer's progress on the window's button: bytes so far of the file size (0: none).
    void SetWindowValues(CPlumWnd* window, LONGLONG value, LONGLONG maximum);

    // The first window on the bar that matches, or null.
    CPlumWnd* FindChannelWindow(const CString& name) const;
    CPlumWnd* FindMessageWindow(const CString& nick) const;
    CPlumWnd* FindTextWindow(const CString& name) const;
    // A DCC window whose port equals id as 16 bits.
    CPlumWnd* FindDCCWindow(int id) const;

    // The button of a window: -1 when it has none.
    int FindIndex(const CPlumWnd* window) const;
    int GetButtonCount() const { return int(m_buttons.size()); }
    CPlumWnd* GetButtonWindow(int index) const;
    BOOL IsHidden(const CPlumWnd* window) const;
    BOOL HasActivity(const CPlumWnd* window) const;

    // Every button's width at the bar's present width; 0 without buttons.
    int GetButtonWidth() const;
    // The button under a point of the client area, or -1.
    int ButtonAt(POINT point) const;
    // The buttons shown: from the first, as many as fit (all of them while they fit).
    int GetFirstShown() const { return Arrange().first; }
    int GetShownCount() const { return Arrange().shown; }
    // A button's place in the client area; empty while it is paged out of sight.
    RECT GetButtonRect(int index) const;
    // The arrow that pages back (-1) or on (+1); empty while every button fits.
    RECT GetArrowRect(int direction) const;
    int GetBarHeight() const { return m_textHeight + 5; }

    CSize CalcFixedLayout(BOOL stretch, BOOL horizontal) override;

protected:
    // The lag shown at the right end, in milliseconds.
    virtual ULONGLONG GetLag() const;
    // The lag in whole seconds, as the bar shows it.
    int LagSeconds() const;

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    int OnCreate(LPCREATESTRUCT cs);
    void OnDestroy();
    void OnPaint();
    void OnSize(UINT type, int cx, int cy);
    void OnTimer(UINT_PTR id);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnRButtonUp(UINT flags, CPoint point);
    void OnCancelMode();
    void OnCloseWindow();
    void OnShowWindowCommand();

    DECLARE_MESSAGE_MAP()

private:
    struct Button {
        CPlumWnd* window;  // not owned; it takes its button away when it is destroyed
        int hidden = 0;
        int activity = 0;
        LONGLONG value = 0;
        LONGLONG maximum = 0;  // 0: no progress bar
    };

    // Where the buttons go at the bar's present width.
    struct Arrangement {
        int width = 0;    // of every button
        int first = 0;    // the first button shown
        int shown = 0;    // how many are shown
        int arrows = -1;  // the left edge of the two arrows, -1 while every button fits
    };
    Arrangement Arrange() const;
    // Pages by one bar's worth of buttons (-1 back, +1 on).
    void Page(int direction);
    // Pages so that the button is in sight.
    void BringIntoSight(int index);
    void DrawArrow(CDC* dc, const RECT& r, int direction, bool enabled);
    // The button's index, or -1 with the inconsistency reported.
    int ButtonOf(const CPlumWnd* window, int line) const;
    // The active window counts only while it shows: a lone hidden window stays the MDI
    // client's active one.
    bool IsActive(const Button& button) const;
    void DrawButton(CDC* dc, int index, int width, int height);
    void InvalidateButton(int index);
    RECT LagArea() const;
    CPlumWnd* FindByName(const char* classWord, const CString& name) const;
    void EndPress();

    std::vector<Button> m_buttons;
    CFont m_font;
    int m_textHeight = 0;
    bool m_captured = false;
    int m_pressed = -1;
    int m_lagShown = -1;  // the seconds the lag was last drawn with
    bool m_pressedShown = false;
    int m_chosen = -1;
    int m_first = 0;  // the first button shown while they do not all fit
};

extern CSwitchBarWnd* g_switchBar;
