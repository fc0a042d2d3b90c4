/*
 * Keeps the state a drawing context works with and turns logical co-ordinates into clipped surface
 * co-ordinates. A context starts without a target; attaching a surface or making it a memory
 * context gives it one, and its handle then enters a process-wide set used for lookups. Selected
 * objects are shared data in m_state, so saving a state copies pointers, not objects. A logical
 * point gains the viewport origin to become a device point, then m_origin to become a surface
 * point. Changes to target, visible region or clip must mark the cached clip rectangles stale, or
 * drawing would use old ones.
 */
#include "gfx/DC.h"

#include "display/Display.h"

#include <algorithm>
#include <mutex>
#include <unordered_set>

namespace {

struct LiveContexts {
    std::mutex mutex;
    std::unordered_set<const CDC*> contexts;
};

LiveContexts& Live()
{
    // Allocated once and never freed, so a context destroyed during static destruction can still
    // take itself out of the set.
    static auto* live = new LiveContexts;
    return *live;
}

} // namespace

CDC::CDC()
{
    // Stock objects fill these slots, so the first selection of a pen, brush, font or palette
    // already has a previous object to return.
    m_state.pen = GetStockData(BLACK_PEN);
    m_state.brush = GetStockData(WHITE_BRUSH);
    m_state.font = GetStockData(SYSTEM_FONT);
    m_state.palette = GetStockData(DEFAULT_PALETTE);
}

CDC::~CDC() { SetHandle(false); }

CDC* CDC::FromHandle(HDC hdc)
{
    LiveContexts& live = Live();
    std::lock_guard lock(live.mutex);
    // The handle is the object's address. It is compared with the set and not dereferenced here,
    // so a stale value is harmless to look up.
    auto* dc = reinterpret_cast<CDC*>(hdc);
    return live.contexts.count(dc) ? dc : nullptr;
}

void CDC::SetHandle(bool live)
{
    LiveContexts& contexts = Live();
    std::lock_guard lock(contexts.mutex);
    if (live)
        contexts.contexts.insert(this);
    else
        contexts.contexts.erase(this);
    m_hDC = live ? reinterpret_cast<HDC>(this) : nullptr;
}

BOOL CDC::CreateCompatibleDC(CDC*)
{
    // This wrapper dies with the call, but its data lives on in m_state.bitmap. m_memory must be
    // set before UseBitmapTarget, which does nothing for other contexts.
    CBitmap first;
    first.CreateCompatibleBitmap(nullptr, 1, 1);
    m_memory = true;
    m_target = nullptr;
    m_visible.reset();
    m_state.bitmap = first.Data();
    UseBitmapTarget();
    SetHandle(true);
    return TRUE;
}

BOOL CDC::DeleteDC()
{
    if (!m_hDC)
        return FALSE;
    DetachSurface();
    return TRUE;
}

void CDC::AttachSurface(Surface* surface, POINT origin)
{
    m_memory = false;
    m_state.bitmap.reset();
    m_target = surface;
    m_origin = origin;
    m_visible.reset();
    ClipChanged();
    SetHandle(surface != nullptr);
}

void CDC::AttachSurface(Surface* surface, POINT origin, const Region& visible)
{
    // The shorter overload clears m_visible, so the region is set after it; the clip cache it
    // marked stale is not rebuilt in between.
    AttachSurface(surface, origin);
    m_visible = visible;
}

void CDC::DetachSurface()
{
    m_memory = false;
    m_state.bitmap.reset();
    m_target = nullptr;
    m_visible.reset();
    ClipChanged();
    SetHandle(false);
}

void CDC::UseBitmapTarget()
{
    if (!m_memory)
        return;
    auto* bitmap = static_cast<BitmapData*>(m_state.bitmap.get());
    // m_target points into the selected bitmap's data, so this must run after m_state.bitmap
    // changes in a memory context; otherwise drawing would still go to the former bitmap.
    m_target = bitmap ? &bitmap->surface : nullptr;
    m_origin = POINT{0, 0};
    ClipChanged();
}

// The previous object comes back as a wrapper owned by this context, so that code can put it
// back later whatever happened to the wrapper that selected it.
CGdiObject* CDC::Wrapper(const std::shared_ptr<GdiObjectData>& data)
{
    if (!data)
        return nullptr;
    // One wrapper per data object, made when first needed and kept in the map with the context. It
    // holds the data, so the address used as key cannot pass to another object meanwhile.
    auto& slot = m_wrappers[data.get()];
    if (!slot) {
        switch (data->kind) {
        case GdiKind::Pen: slot = std::make_unique<CPen>(); break;
        case GdiKind::Brush: slot = std::make_unique<CBrush>(); break;
        case GdiKind::Font: slot = std::make_unique<CFont>(); break;
        case GdiKind::Bitmap: slot = std::make_unique<CBitmap>(); break;
        case GdiKind::Region: slot = std::make_unique<CRgn>(); break;
        case GdiKind::Palette: slot = std::make_unique<CPalette>(); break;
        }
        slot->SetData(data);
    }
    return slot.get();
}

std::shared_ptr<GdiObjectData> CDC::Select(std::shared_ptr<GdiObjectData>& slot, const std::shared_ptr<GdiObjectData>& data)
{
    // Copied before the slot is overwritten, so the old object survives even when the slot was its
    // last holder.
    std::shared_ptr<GdiObjectData> old = slot;
    slot = data;
    return old;
}

CPen* CDC::SelectObject(CPen* pen)
{
    if (!pen || !pen->Data())
        return nullptr;
    return static_cast<CPen*>(Wrapper(Select(m_state.pen, pen->Data())));
}

CBrush* CDC::SelectObject(CBrush* brush)
{
    if (!brush || !brush->Data())
        return nullptr;
    return static_cast<CBrush*>(Wrapper(Select(m_state.brush, brush->Data())));
}

CFont* CDC::SelectObject(CFont* font)
{
    if (!font || !font->Data())
        return nullptr;
    return static_cast<CFont*>(Wrapper(Select(m_state.font, font->Data())));
}

CBitmap* CDC::SelectObject(CBitmap* bitmap)
{
    // Only a memory context draws into a bitmap.
    if (!m_memory || !bitmap || !bitmap->Data())
        return nullptr;
    auto old = Select(m_state.bitmap, bitmap->Data());
    UseBitmapTarget();
    return static_cast<CBitmap*>(Wrapper(old));
}

std::shared_ptr<GdiObjectData> CDC::SelectData(const std::shared_ptr<GdiObjectData>& data)
{
    // data must not be null; both callers check that. A region, or a bitmap outside a memory
    // context, changes nothing and gives null.
    switch (data->kind) {
    case GdiKind::Pen: return Select(m_state.pen, data);
    case GdiKind::Brush: return Select(m_state.brush, data);
    case GdiKind::Font: return Select(m_state.font, data);
    case GdiKind::Bitmap: {
        if (!m_memory)
            return nullptr;
        auto old = Select(m_state.bitmap, data);
        UseBitmapTarget();
        return old;
    }
    case GdiKind::Palette: return Select(m_state.palette, data);
    case GdiKind::Region: return nullptr;
    }
    return nullptr;
}

CGdiObject* CDC::SelectObject(CGdiObject* object)
{
    if (!object || !object->Data())
        return nullptr;
    return Wrapper(SelectData(object->Data()));
}

CGdiObject* CDC::SelectStockObject(int index)
{
    auto data = GetStockData(index);
    return data ? SelectObject(Wrapper(data)) : nullptr;
}

HGDIOBJ CDC::SelectObject(HGDIOBJ object)
{
    auto data = GdiObjectData::Lookup(object);
    if (!data)
        return nullptr;
    const auto old = SelectData(data);
    return old ? old->Handle() : nullptr;
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object)
{
    CDC* dc = CDC::FromHandle(hdc);
    return dc ? dc->SelectObject(object) : nullptr;
}

CPen* CDC::GetCurrentPen() { return static_cast<CPen*>(Wrapper(m_state.pen)); }
CBrush* CDC::GetCurrentBrush() { return static_cast<CBrush*>(Wrapper(m_state.brush)); }
CFont* CDC::GetCurrentFont() { return static_cast<CFont*>(Wrapper(m_state.font)); }
CBitmap* CDC::GetCurrentBitmap() { return static_cast<CBitmap*>(Wrapper(m_state.bitmap)); }

CPalette* CDC::SelectPalette(CPalette* palette, BOOL)
{
    if (!palette || !palette->Data())
        return nullptr;
    return static_cast<CPalette*>(Wrapper(Select(m_state.palette, palette->Data())));
}

COLORREF CDC::SetTextColor(COLORREF colour) { return std::exchange(m_state.textColour, colour); }
COLORREF CDC::SetBkColor(COLORREF colour) { return std::exchange(m_state.bkColour, colour); }

int CDC::SetBkMode(int mode)
{
    if (mode != TRANSPARENT && mode != OPAQUE)
        return 0;
    return std::exchange(m_state.bkMode, mode);
}

int CDC::SetStretchBltMode(int mode) { return mode > 0 ? std::exchange(m_state.stretchMode, mode) : 0; }

CPoint CDC::SetViewportOrg(int x, int y) { return CPoint(std::exchange(m_state.viewportOrg, POINT{x, y})); }

CPoint CDC::OffsetViewportOrg(int dx, int dy)
{
    const POINT old = m_state.viewportOrg;
    m_state.viewportOrg = POINT{old.x + dx, old.y + dy};
    return CPoint(old);
}

void CDC::LPtoDP(LPPOINT points, int count) const
{
    for (int i = 0; points && i < count; ++i) {
        points[i].x += m_state.viewportOrg.x;
        points[i].y += m_state.viewportOrg.y;
    }
}

void CDC::DPtoLP(LPPOINT points, int count) const
{
    for (int i = 0; points && i < count; ++i) {
        points[i].x -= m_state.viewportOrg.x;
        points[i].y -= m_state.viewportOrg.y;
    }
}

void CDC::LPtoDP(LPRECT rect) const { LPtoDP(reinterpret_cast<LPPOINT>(rect), 2); }
void CDC::DPtoLP(LPRECT rect) const { DPtoLP(reinterpret_cast<LPPOINT>(rect), 2); }

POINT CDC::ToSurface(int x, int y) const
{
    // Summed in 64 bits, then held within 536870912 either way: x = 2147483647 with a viewport
    // origin of 10 gives 536870912 instead of overflowing.
    return POINT{Saturate((long long)x + m_state.viewportOrg.x + m_origin.x),
                 Saturate((long long)y + m_state.viewportOrg.y + m_origin.y)};
}

RECT CDC::ToSurface(const RECT& r) const
{
    const POINT tl = ToSurface(r.left, r.top);
    const POINT br = ToSurface(r.right, r.bottom);
    return RECT{tl.x, tl.y, br.x, br.y};
}

// Everything this context may draw on, in device co-ordinates, before its own clip.
Region CDC::DeviceArea() const
{
    if (!m_target)
        return Region();
    // Held is taken in surface co-ordinates and moved back by the origin: an area from 0 to 100
    // with m_origin.x = 30 becomes -30 to 70. m_visible is already in device co-ordinates, so it
    // is intersected after the move.
    Region area = m_target->Held();
    area.Offset(-m_origin.x, -m_origin.y);
    if (m_visible)
        area &= *m_visible;
    return area;
}

const std::vector<RECT>& CDC::ClipRects() const
{
    // Built on first use after ClipChanged and reused until the next one. The intersections happen
    // in device co-ordinates; the move by m_origin comes last, so the result compares directly
    // with surface points.
    if (!m_clipValid) {
        Region area = DeviceArea();
        if (m_state.clip)
            area &= *m_state.clip;
        area.Offset(m_origin.x, m_origin.y);
        m_clipRects = area.Rects();
        m_clipValid = true;
    }
    return m_clipRects;
}

bool CDC::Visible(int sx, int sy) const
{
    for (const RECT& r : ClipRects())
        if (sx >= r.left && sx < r.right && sy >= r.top && sy < r.bottom)
            return true;
    return false;
}

int CDC::SelectClipRgn(CRgn* region)
{
    if (region && !region->GetRegion())
        return ERROR;
    if (region)
        m_state.clip = *region->GetRegion();
    else
        m_state.clip.reset();
    ClipChanged();
    // The clip is measured within the drawable area, so one lying wholly outside it reports the
    // complexity of an empty region.
    Region area = DeviceArea();
    if (m_state.clip)
        area &= *m_state.clip;
    return area.Complexity();
}

int CDC::SelectClipRgn(CRgn* region, int mode)
{
    if (mode == RGN_COPY)
        return SelectClipRgn(region);
    if (!region || !region->GetRegion())
        return ERROR;
    // Without a clip the whole device is the clip.
    Region current = m_state.clip ? *m_state.clip : DeviceArea();
    // The combination may reach beyond the device, as with RGN_OR. The stored clip keeps that
    // part; only the returned complexity is cut to the device area.
    m_state.clip = Region::Combine(current, *region->GetRegion(), mode);
    ClipChanged();
    Region area = DeviceArea();
    area &= *m_state.clip;
    return area.Complexity();
}

int CDC::IntersectClipRect(int left, int top, int right, int bottom)
{
    CRgn r;
    r.CreateRectRgn(left, top, right, bottom);
    // Clip regions are in device co-ordinates, so the logical rectangle is moved first: left = 5
    // with a viewport origin of 20 clips from 25.
    r.OffsetRgn(m_state.viewportOrg.x, m_state.viewportOrg.y);
    return SelectClipRgn(&r, RGN_AND);
}

int CDC::ExcludeClipRect(int left, int top, int right, int bottom)
{
    CRgn r;
    r.CreateRectRgn(left, top, right, bottom);
    r.OffsetRgn(m_state.viewportOrg.x, m_state.viewportOrg.y);
    return SelectClipRgn(&r, RGN_DIFF);
}

int CDC::GetClipBox(LPRECT rect) const
{
    if (!rect)
        return ERROR;
    Region area = DeviceArea();
    if (m_state.clip)
        area &= *m_state.clip;
    *rect = area.Bounds();
    if (!area.IsEmpty())
        DPtoLP(rect);
    return area.Complexity();
}

BOOL CDC::PtVisible(int x, int y) const
{
    const POINT s = ToSurface(x, y);
    return Visible(s.x, s.y);
}

BOOL CDC::RectVisible(LPCRECT rect) const
{
    if (!rect)
        return FALSE;
    const RECT s = ToSurface(*rect);
    for (const RECT& r : ClipRects())
        if (r.left < s.right && r.right > s.left && r.top < s.bottom && r.bottom > s.top)
            return TRUE;
    return FALSE;
}

int CDC::SaveDC()
{
    m_saved.push_back(m_state);
    return int(m_saved.size());
}

BOOL CDC::RestoreDC(int savedDC)
{
    // A negative level counts back from the newest: with three saved, -1 gives 3 and -3 gives 1,
    // while -4 gives 0 and is refused.
    const int level = savedDC < 0 ? int(m_saved.size()) + 1 + savedDC : savedDC;
    if (level < 1 || level > int(m_saved.size()))
        return FALSE;
    m_state = m_saved[std::size_t(level - 1)];
    // Drops the restored level and those above it, so a level can be restored only once.
    m_saved.resize(std::size_t(level - 1));
    // The restored state may hold another bitmap and clip. UseBitmapTarget returns early for
    // window contexts, so ClipChanged is called here as well.
    UseBitmapTarget();
    ClipChanged();
    return TRUE;
}

int CDC::GetDeviceCaps(int index) const
{
    switch (index) {
    case HORZRES: {
        const RECT r = GetDisplay().ScreenRect();
        return r.right - r.left;
    }
    case VERTRES: {
        const RECT r = GetDisplay().ScreenRect();
        return r.bottom - r.top;
    }
    case BITSPIXEL: return 24;
    case PLANES: return 1;
    case NUMCOLORS: return -1;
    case RASTERCAPS: return 0;  // no palette device
    case LOGPIXELSX:
    case LOGPIXELSY: return 96;
    case SIZEPALETTE: return 0;
    default: return 0;
    }
}

COLORREF CDC::Resolve(COLORREF colour) const
{
    // A top byte of 1 marks a palette index in the low 16 bits: 0x01000005 means entry 5. An index
    // past the end, or no palette, gives black. Other values just lose their top byte: 0x02112233
    // becomes 0x00112233.
    if ((colour >> 24) == 0x01) {
        const auto* palette = static_cast<const PaletteData*>(m_state.palette.get());
        const std::size_t index = colour & 0xFFFF;
        if (palette && index < palette->entries.size()) {
            const PALETTEENTRY& e = palette->entries[index];
            return RGB(e.peRed, e.peGreen, e.peBlue);
        }
        return RGB(0, 0, 0);
    }
    return colour & 0x00FFFFFF;
}

FontData& CDC::Font() const
{
    auto* font = static_cast<FontData*>(m_state.font.get());
    // An empty font slot falls back to the stock system font, so callers need no null check.
    if (!font)
        font = static_cast<FontData*>(GetStockData(SYSTEM_FONT).get());
    return *font;
}
