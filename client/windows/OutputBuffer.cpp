/*
 * Passes each line on to a pane or another sink, or drops it where there is no target.
 */
#include "windows/OutputBuffer.h"

#include "windows/OutputWnd.h"

#include <utility>

void COutputBuffer::Write(CellText) {}

ob<COutputWnd>::ob(COutputWnd* pane) : m_pane(pane), m_window(pane ? pane->m_hWnd : nullptr) {}

void ob<COutputWnd>::Write(CellText line)
{
    // The handle is looked up first, so a pointer to a deleted pane is compared, not followed.
    if (!m_pane || (m_window && CWnd::FromHandle(m_window) != m_pane))
        return;
    m_pane->AddText(std::move(line));
}

void obp<COutputBuffer>::Write(CellText line)
{
    if (!m_target)
        return;
    if (m_makePrefix) {
        m_prefix = m_makePrefix();
        m_makePrefix = nullptr;
    }
    m_target->Write(m_prefix + line);
}
