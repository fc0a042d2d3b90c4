#include "windows/OutputBuffer.h"

#include "windows/OutputWnd.h"

#include <utility>

void COutputBuffer::Write(CellText) {}

void ob<COutputWnd>::Write(CellText line)
{
    if (m_pane)
        m_pane->AddText(std::move(line));
}

void obp<COutputBuffer>::Write(CellText line)
{
    if (m_target)
        m_target->Write(m_prefix + line);
}
