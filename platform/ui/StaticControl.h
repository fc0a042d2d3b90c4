// The behaviour of static windows: drawing text, pictures and frames, and clicks with SS_NOTIFY.
#pragma once

#include "ui/Control.h"

struct HBITMAP__;
struct HICON__;

class StaticControl : public Control {
public:
    const char* ClassName() const override { return "Static"; }
    LRESULT Proc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    DWORD Type() const { return Style() & 0x1F; }
    void Paint();
    void SetIcon(HICON__* icon);

    HICON__* m_icon = nullptr;
    HBITMAP__* m_bitmap = nullptr;
};
