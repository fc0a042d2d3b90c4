// BitmapSet: the resource bitmaps of the client, each loaded once on first request and kept
// until the set goes. The one set lives in the global state record.
#pragma once

#include "base/String.h"
#include "core/vec.h"
#include "windows/RawBitmap.h"

class BitmapSet {
public:
    // The bitmap of that resource name (compared exactly); loaded and kept on first request.
    // A resource that is missing is reported once and stays an empty bitmap.
    RawBitmap* Get(LPCTSTR name);
    int GetCount() const { return m_names.GetCount(); }

private:
    vec<CString> m_names;
    vec<RawBitmap> m_bitmaps;
};
