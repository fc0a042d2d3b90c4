// CPaintDC: the context of a WM_PAINT handler, from BeginPaint to EndPaint.
#pragma once

#include "gfx/DC.h"
#include "ui/Paint.h"

#include <memory>

class CWnd;

class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* wnd);
    ~CPaintDC() override;

    PAINTSTRUCT m_ps{};

protected:
    HWND m_hWnd = nullptr;

private:
    std::shared_ptr<Surface> m_buffer;
};
