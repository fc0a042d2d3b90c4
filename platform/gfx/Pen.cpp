/*
 * Builds the shared PenData behind a CPen and reports it back as a LOGPEN; GetLogPen goes through
 * Describe, so both give the same record.
 */
#include "gfx/Pen.h"

#include "gfx/GdiConstants.h"

#include <cstring>

int PenData::Describe(int size, LPVOID buffer) const
{
    if (size < int(sizeof(LOGPEN)) || !buffer)
        return 0;
    const LOGPEN pen{UINT(style), POINT{width, 0}, colour};
    std::memcpy(buffer, &pen, sizeof pen);
    return sizeof pen;
}

BOOL CPen::CreatePen(int style, int width, COLORREF colour)
{
    // Any other style is refused before SetData, so the pen keeps what it held.
    if (style != PS_SOLID && style != PS_DASH && style != PS_DOT && style != PS_NULL && style != PS_INSIDEFRAME)
        return FALSE;
    SetData(std::make_shared<PenData>(style, width, colour));
    return TRUE;
}

int CPen::GetLogPen(LOGPEN* pen) const { return m_data ? m_data->Describe(sizeof *pen, pen) : 0; }
