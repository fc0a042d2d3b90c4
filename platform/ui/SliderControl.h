// The behaviour of slider (track-bar) windows.
#pragma once

#include "ui/Control.h"

#include <vector>

class SliderControl : public Control {
public:
    const char* ClassName() const override { return "msctls_trackbar32"; }
    LRESULT Proc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    bool Vertical() const;
    RECT Channel() const;
    RECT Thumb() const;
    int PosAt(POINT client) const;
    void SetPos(int pos);
    // A move by the user: the position changes, the parent hears `code` and TB_ENDTRACK.
    void UserMove(int pos, UINT code);
    void Send(UINT code);
    void Paint();

    int m_min = 0;
    int m_max = 100;
    int m_pos = 0;
    int m_page = 20;
    int m_line = 1;
    int m_ticFreq = 1;
    std::vector<int> m_tics;
    bool m_dragging = false;
    int m_grab = 0;
};
