/*
 * Makes solid brushes as constant shared data and describes them as LOGBRUSH; a new colour
 * replaces the data, so other holders of the old data keep theirs.
 */
#include "gfx/Brush.h"

#include "gfx/GdiConstants.h"

#include <cstring>

int BrushData::Describe(int size, LPVOID buffer) const
{
    if (size < int(sizeof(LOGBRUSH)) || !buffer)
        return 0;
    const LOGBRUSH brush{style, colour, 0};
    std::memcpy(buffer, &brush, sizeof brush);
    return sizeof brush;
}

BOOL CBrush::CreateSolidBrush(COLORREF colour)
{
    SetData(std::make_shared<BrushData>(BS_SOLID, colour));
    return TRUE;
}

int CBrush::GetLogBrush(LOGBRUSH* brush) const { return m_data ? m_data->Describe(sizeof *brush, brush) : 0; }
