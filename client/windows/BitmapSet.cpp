/*
 * Finds a bitmap by walking the names; a name and its picture share one index in the two lists.
 */
#include "windows/BitmapSet.h"

RawBitmap* BitmapSet::Get(LPCTSTR name)
{
    for (int i = 0; i < m_names.GetCount(); ++i)
        if (m_names.GetAt(i) == name)
            return &m_bitmaps.GetAt(i);
    m_names.Add(CString(name));
    m_bitmaps.Add(RawBitmap());
    RawBitmap* bitmap = &m_bitmaps.GetAt(m_bitmaps.GetCount() - 1);
    bitmap->LoadResource(name, FALSE);
    return bitmap;
}
