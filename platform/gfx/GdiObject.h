// CGdiObject: the base of pens, brushes, fonts, bitmaps, regions and palettes. The object itself is
// shared data: a device context that has it selected keeps it alive, so deleting a wrapper while
// its object is still selected somewhere never leaves a dangling object. Handles are checked.
#pragma once

#include "base/Types.h"

#include <memory>

typedef void* HGDIOBJ;
struct HPEN__;
struct HBRUSH__;
struct HFONT__;
struct HBITMAP__;
struct HRGN__;
struct HPALETTE__;
typedef HPEN__* HPEN;
typedef HBRUSH__* HBRUSH;
typedef HFONT__* HFONT;
typedef HBITMAP__* HBITMAP;
typedef HRGN__* HRGN;
typedef HPALETTE__* HPALETTE;

enum class GdiKind { Pen, Brush, Font, Bitmap, Region, Palette };

class GdiObjectData : public std::enable_shared_from_this<GdiObjectData> {
public:
    explicit GdiObjectData(GdiKind kind);
    virtual ~GdiObjectData();
    GdiObjectData(const GdiObjectData&) = delete;
    GdiObjectData& operator=(const GdiObjectData&) = delete;

    const GdiKind kind;

    // Copies the object's description (LOGPEN, LOGBRUSH, LOGFONT, BITMAP, ...) into buffer: the
    // bytes copied, or 0 when the buffer is too small or the kind has none.
    virtual int Describe(int size, LPVOID buffer) const;

    HGDIOBJ Handle() { return this; }
    // The live object behind a handle, or null for a handle that is not (or no longer) one.
    static std::shared_ptr<GdiObjectData> Lookup(HGDIOBJ handle);
};

class CGdiObject {
public:
    CGdiObject() = default;
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;
    virtual ~CGdiObject() = default;

    HGDIOBJ m_hObject = nullptr;

    HGDIOBJ GetSafeHandle() const { return m_hObject; }
    operator HGDIOBJ() const { return m_hObject; }

    // Lets go of the object; it lives on while a device context has it selected.
    BOOL DeleteObject();
    // Shares the object behind a live handle (FALSE for a stale one); Detach lets go of it and
    // gives its handle, which stays valid only while something else holds the object.
    BOOL Attach(HGDIOBJ handle);
    HGDIOBJ Detach();
    // One of the stock objects (WHITE_BRUSH, BLACK_PEN, DEFAULT_GUI_FONT, ...).
    BOOL CreateStockObject(int index);

    const std::shared_ptr<GdiObjectData>& Data() const { return m_data; }
    // Holds the given object (of any kind), replacing the one held before.
    void SetData(std::shared_ptr<GdiObjectData> data);

protected:
    std::shared_ptr<GdiObjectData> m_data;
};

// The shared stock objects; never deleted.
std::shared_ptr<GdiObjectData> GetStockData(int index);
HGDIOBJ GetStockObject(int index);

// The description of the object behind a handle (see Describe); 0 for a bad handle.
int GetObject(HGDIOBJ handle, int size, LPVOID buffer);
