// CControlBar: a window docked along one edge of its frame (top or bottom). The frame's layout
// asks each bar for its size (CalcFixedLayout) and takes that much off its edge; what remains
// goes to the frame's client window. CDialogBar is a bar whose controls come from a dialog
// template; the template also gives its default size. Commands of its controls go to the frame.
#pragma once

#include "gfx/Size.h"
#include "ui/FrameWnd.h"
#include "ui/Wnd.h"

// Where a bar docks: the alignment bits its frame lays it out by.
enum : DWORD {
    CBRS_TOP = CBRS_ALIGN_TOP,
    CBRS_BOTTOM = CBRS_ALIGN_BOTTOM,
};

class CControlBar : public CWnd {
public:
    // The bar's size along a horizontal edge: stretched bars are as wide as the frame's client
    // area (given in the layout), others keep their default width.
    virtual CSize CalcFixedLayout(BOOL stretch, BOOL horizontal);
    DWORD GetBarStyle() const { return m_dwStyle; }
    void SetBarStyle(DWORD style) { m_dwStyle = style; }

protected:
    // The frame's layout: takes the bar's height off the top or bottom of what is left.
    LRESULT OnSizeParent(WPARAM, LPARAM lParam);
    // Makes the frame that holds the bar lay out its bars again.
    void RelayoutFrame();

    CSize m_sizeDefault{0, 0};
    DWORD m_dwStyle = 0;

    DECLARE_MESSAGE_MAP()
};

class CDialogBar : public CControlBar {
public:
    // A visible child of parent with the template's controls, docked as style says
    // (CBRS_TOP or CBRS_BOTTOM), with the child id given.
    BOOL Create(CWnd* parent, LPCTSTR templateName, UINT style, UINT id);
    BOOL Create(CWnd* parent, UINT templateId, UINT style, UINT id);

protected:
    // Commands of the bar's controls go to the frame that holds it.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
};
