// CControlBarWnd: the main window's control bar along its top edge, 45 pixels high and as wide
// as the window. Five picture buttons open the connect dialog, the join window, the preferences
// window, the scripting window and the help chooser; beside them a small text pane is the
// client's general output pane: current while no chat window's pane is, and where output falls
// back to when that window closes. A right click shows the user's "Background Menu".
//
// The main frame makes it once, in its start-up after the first display:
//     EnableDocking(CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM);
//     (new CControlBarWnd)->Create(this);   // g_controlBar names it from now on
// and deletes g_controlBar in its destructor.
#pragma once

#include "ui/ControlBar.h"
#include "windows/ButtonBar.h"

#include <memory>

class COutputWnd;

class CControlBarWnd : public CDialogBar, private ButtonBar::Host {
public:
    static constexpr int Height = 45;
    static constexpr UINT BarId = 9999;
    static constexpr UINT PaneId = 0x4001;
    // The buttons' codes.
    static constexpr char Connect = 'C';
    static constexpr char Join = 'J';
    static constexpr char Preferences = 'P';
    static constexpr char Scripting = 'S';
    static constexpr char Help = 'H';

    // Sets g_controlBar; the destructor clears it.
    CControlBarWnd();
    ~CControlBarWnd() override;

    // Docked at the top of the frame, from the template "SillyDialog", with the id 9999.
    BOOL Create(CWnd* frame);
    using CDialogBar::Create;

    // Always Height pixels high.
    CSize CalcFixedLayout(BOOL stretch, BOOL horizontal) override;

    // The general output pane; null before the bar is created.
    COutputWnd* GetOutputPane() const { return m_pane.get(); }
    // The button under a client point, or 0.
    char HitTest(POINT point) const { return m_bar.HitTest(point); }
    const ButtonBar& GetButtonBar() const { return m_bar; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    int OnCreate(LPCREATESTRUCT cs);
    void OnDestroy();
    void OnSize(UINT type, int cx, int cy);
    BOOL OnEraseBkgnd(CDC* dc);
    void OnPaint();
    void OnRButtonUp(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    BOOL TakesHover(char) const override { return TRUE; }
    BOOL TakesPress(char) const override { return TRUE; }
    void DrawResting(CDC& dc) override;
    void Act(char code) override;

    ButtonBar m_bar;
    std::unique_ptr<COutputWnd> m_pane;
};

// The control bar while it exists, else null.
extern CControlBarWnd* g_controlBar;
