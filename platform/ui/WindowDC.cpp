/*
 * Draws straight on a window's surface for as long as the context lives, then marks the composed
 * image as out of date.
 */
#include "ui/WindowDC.h"

#include "ui/PaintInternal.h"
#include "ui/WindowInternal.h"
#include "ui/Wnd.h"

CWindowDC::CWindowDC(CWnd* wnd) : m_hWnd(wnd ? wnd->m_hWnd : nullptr)
{
    // With no window to attach to, drawing lands on a private 1 by 1 surface, so the context still
    // has a target.
    if (!m_hWnd || !AttachWindowDC(m_hWnd, *this, m_buffer)) {
        m_buffer = std::make_shared<Surface>(1, 1);
        AttachSurface(m_buffer.get());
    }
}

CWindowDC::~CWindowDC()
{
    DetachSurface();
    if (m_hWnd)
        MarkComposeDirty(m_hWnd);
}
