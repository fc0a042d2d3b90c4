// The behaviour of scroll-bar control windows.
#pragma once

#include "ui/Control.h"
#include "ui/FlatScrollBar.h"

class ScrollBarControl : public Control {
public:
    // The same string that CScrollBar passes to CControlWnd, which ties the wrapper to this
    // behaviour; change both together.
    const char* ClassName() const override { return "ScrollBar"; }
    LRESULT Proc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void Layout();
    void Send(UINT code, int position);

    FlatScrollBar m_bar;
    int m_trackPos = 0;
};
