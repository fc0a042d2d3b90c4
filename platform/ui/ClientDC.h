// CClientDC: a context on a window's client area outside WM_PAINT; a null window gives one for
// measuring only.
#pragma once

#include "gfx/DC.h"

#include <memory>

class CWnd;

class CClientDC : public CDC {
public:
    explicit CClientDC(CWnd* wnd);
    ~CClientDC() override;

protected:
    HWND m_hWnd = nullptr;

private:
    std::shared_ptr<Surface> m_buffer;
};
