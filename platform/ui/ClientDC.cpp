/*
 * Gives the context a surface through AttachClientDC, or a private 1 by 1 one when there is no
 * window or attaching fails.
 */
#include "ui/ClientDC.h"

#include "ui/PaintInternal.h"
#include "ui/WindowInternal.h"
#include "ui/Wnd.h"

CClientDC::CClientDC(CWnd* wnd) : m_hWnd(wnd ? wnd->m_hWnd : nullptr)
{
    if (!m_hWnd || !AttachClientDC(m_hWnd, *this, m_buffer)) {
        m_buffer = std::make_shared<Surface>(1, 1);
        AttachSurface(m_buffer.get());
    }
}

CClientDC::~CClientDC()
{
    DetachSurface();
    if (m_hWnd)
        MarkComposeDirty(m_hWnd);
}
