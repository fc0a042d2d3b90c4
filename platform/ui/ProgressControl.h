// The behaviour of progress-bar windows.
#pragma once

#include "ui/Control.h"

class ProgressControl : public Control {
public:
    const char* ClassName() const override { return "msctls_progress32"; }
    LRESULT Proc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // The bar colour until the program sets one: the accent of the common look.
    static constexpr COLORREF kDefaultBar = 0xFF000000;
    int SetPos(long long pos);

    int m_low = 0;
    int m_high = 100;
    int m_pos = 0;
    int m_step = 10;
    COLORREF m_colour = kDefaultBar;
};
