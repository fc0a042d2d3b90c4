/*
 * Connects device contexts to a window's back buffer and has the window composed again once
 * drawing ends. The Attach and BeginPaintOn functions work on a context the caller owns; the
 * handle functions create one, keep it in a locked map and look it up again at EndPaint or
 * ReleaseDC. Each context travels with a shared reference to its buffer, which must outlive the
 * drawing.
 */
#include "ui/Paint.h"

#include "gfx/DC.h"
#include "ui/Compose.h"
#include "ui/MessageLoop.h"
#include "ui/PaintInternal.h"
#include "ui/WindowInternal.h"

#include <map>
#include <memory>
#include <mutex>

namespace {

// Contexts handed out by handle (BeginPaint, GetDC): they live until EndPaint or ReleaseDC.
struct HandedOut {
    std::unique_ptr<CDC> dc;
    std::shared_ptr<Surface> buffer;
    HWND hwnd;
};

struct HandedOutContexts {
    std::mutex mutex;
    std::map<HDC, HandedOut> contexts;
};

HandedOutContexts& Contexts()
{
    // Allocated once and not deleted, so the map stays usable for code that releases a context
    // while static objects are being destroyed.
    static auto* contexts = new HandedOutContexts;
    return *contexts;
}

HDC Remember(HandedOut entry)
{
    // The handle is read before the entry is moved into the map, since the move empties
    // `entry.dc`.
    HDC hdc = entry.dc->m_hDC;
    HandedOutContexts& all = Contexts();
    std::lock_guard lock(all.mutex);
    all.contexts[hdc] = std::move(entry);
    return hdc;
}

// Hands the context back to the caller to finish; null when the handle is not one of ours.
std::unique_ptr<HandedOut> Forget(HDC hdc)
{
    HandedOutContexts& all = Contexts();
    std::lock_guard lock(all.mutex);
    auto it = all.contexts.find(hdc);
    if (it == all.contexts.end())
        return nullptr;
    // The entry leaves the map under the lock, but detaching and composing happen in the caller,
    // after the lock is released. A second release of the same handle finds nothing and fails.
    auto entry = std::make_unique<HandedOut>(std::move(it->second));
    all.contexts.erase(it);
    return entry;
}

RECT ClientAreaOf(HWND hwnd)
{
    return WithLive(hwnd, RECT{}, [](WindowRecord& rec) { return WindowTable::Get().ClientArea(rec); });
}

}  // namespace

BOOL AttachClientDC(HWND hwnd, CDC& dc, std::shared_ptr<Surface>& keep)
{
    const WindowPicture picture = WindowBuffer(hwnd);
    keep = picture.buffer;
    if (!keep)
        return FALSE;
    const RECT area = ClientAreaOf(hwnd);
    // The origin is moved by the client area's offset, so 0,0 in the context is the client corner;
    // the region keeps drawing off the frame.
    dc.AttachSurface(keep.get(), POINT{picture.corner.x + area.left, picture.corner.y + area.top},
                     Region(RECT{0, 0, area.right - area.left, area.bottom - area.top}));
    return TRUE;
}

BOOL AttachWindowDC(HWND hwnd, CDC& dc, std::shared_ptr<Surface>& keep)
{
    const WindowPicture picture = WindowBuffer(hwnd);
    keep = picture.buffer;
    if (!keep)
        return FALSE;
    const RECT whole = WithLive(hwnd, RECT{}, [](WindowRecord& rec) {
        return RECT{0, 0, rec.rect.right - rec.rect.left, rec.rect.bottom - rec.rect.top};
    });
    dc.AttachSurface(keep.get(), picture.corner, Region(whole));
    return TRUE;
}

BOOL BeginPaintOn(HWND hwnd, CDC& dc, PAINTSTRUCT& paint, std::shared_ptr<Surface>& keep)
{
    paint = PAINTSTRUCT{};
    const WindowPicture picture = WindowBuffer(hwnd);
    keep = picture.buffer;
    if (!keep)
        return FALSE;
    Region update;
    RECT area{};
    bool erase = false;
    WithLive(hwnd, 0, [&](WindowRecord& rec) {
        area = WindowTable::Get().ClientArea(rec);
        // Whatever was invalidated outside the present client area is dropped here, so rcPaint
        // cannot reach beyond it.
        update = Region::Combine(rec.update, Region(RECT{0, 0, area.right - area.left, area.bottom - area.top}), RGN_AND);
        erase = rec.erase;
        // Cleared before the erase message goes out and before the caller paints, so anything
        // invalidated from then on is kept for the next paint instead of being lost.
        rec.update = Region();
        rec.erase = false;
        return 0;
    });
    dc.AttachSurface(keep.get(), POINT{picture.corner.x + area.left, picture.corner.y + area.top}, update);
    paint.hdc = dc.m_hDC;
    paint.rcPaint = update.Bounds();
    paint.fErase = erase;
    // A zero answer means the handler did not erase, which leaves fErase set for the painter.
    if (erase)
        paint.fErase = SendMessage(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc.m_hDC), 0) == 0;
    return TRUE;
}

void EndPaintOn(HWND hwnd, CDC& dc)
{
    dc.DetachSurface();
    MarkComposeDirty(hwnd);
}

HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT paint)
{
    if (!paint || !IsOwnWindow(hwnd))
        return nullptr;
    HandedOut entry{std::make_unique<CDC>(), nullptr, hwnd};
    if (!BeginPaintOn(hwnd, *entry.dc, *paint, entry.buffer))
        return nullptr;
    return Remember(std::move(entry));
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint)
{
    if (!paint)
        return FALSE;
    std::unique_ptr<HandedOut> entry = Forget(paint->hdc);
    if (!entry)
        return FALSE;
    EndPaintOn(hwnd, *entry->dc);
    return TRUE;
}

HDC GetDC(HWND hwnd)
{
    HandedOut entry{std::make_unique<CDC>(), nullptr, hwnd};
    if (!hwnd) {
        // The buffer is held in the entry like a window's, so ReleaseDC needs no special path for
        // it.
        entry.buffer = std::make_shared<Surface>(1, 1);
        entry.dc->AttachSurface(entry.buffer.get());
    } else if (!AttachClientDC(hwnd, *entry.dc, entry.buffer)) {
        return nullptr;
    }
    return Remember(std::move(entry));
}

HDC GetWindowDC(HWND hwnd)
{
    if (!hwnd)
        return GetDC(nullptr);
    HandedOut entry{std::make_unique<CDC>(), nullptr, hwnd};
    if (!AttachWindowDC(hwnd, *entry.dc, entry.buffer))
        return nullptr;
    return Remember(std::move(entry));
}

int ReleaseDC(HWND, HDC hdc)
{
    std::unique_ptr<HandedOut> entry = Forget(hdc);
    if (!entry)
        return 0;
    entry->dc->DetachSurface();
    // The scratch context has no window, so there is nothing to compose.
    if (entry->hwnd)
        MarkComposeDirty(entry->hwnd);
    return 1;
}
