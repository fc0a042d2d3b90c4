/*
 * Starts painting on construction and finishes on destruction, holding the buffer in between.
 */
#include "ui/PaintDC.h"

#include "ui/PaintInternal.h"
#include "ui/Wnd.h"

CPaintDC::CPaintDC(CWnd* wnd) : m_hWnd(wnd ? wnd->m_hWnd : nullptr)
{
    BeginPaintOn(m_hWnd, *this, m_ps, m_buffer);
}

CPaintDC::~CPaintDC()
{
    EndPaintOn(m_hWnd, *this);
}
