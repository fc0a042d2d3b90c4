// CWindowDC: a context on a whole window, frame included.
#pragma once

#include "gfx/DC.h"

#include <memory>

class CWnd;

class CWindowDC : public CDC {
public:
    explicit CWindowDC(CWnd* wnd);
    ~CWindowDC() override;

protected:
    HWND m_hWnd = nullptr;

private:
    std::shared_ptr<Surface> m_buffer;
};
