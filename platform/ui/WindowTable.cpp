/*
 * Keeps the window records and answers questions of visibility, position and ancestry from them.
 * The map owns the records, while a parallel list of plain pointers serves the look-ups, so adding
 * and erasing must change both. Places are worked out by climbing the parent handles, each looked
 * up afresh, and the rectangle helpers treat right and bottom as outside.
 */
#include "ui/WindowTable.h"

#include "ui/NonClient.h"

#include <algorithm>

WindowTable& WindowTable::Get()
{
    // Never destroyed: threads may still look up handles while the process exits.
    static WindowTable* table = new WindowTable;
    return *table;
}

HWND WindowTable::Add(std::unique_ptr<WindowRecord> record)
{
    // Handles count up and are never given out twice.
    HWND hwnd = reinterpret_cast<HWND>(m_next);
    m_next += kHandleStep;
    record->hwnd = hwnd;
    // The plain pointer is taken before the record moves into the map. Slots fill in handle order:
    // the third handle, 0x10008, gets slot (0x10008 - 0x10000) / 4 = 2.
    m_slots.push_back(record.get());
    m_records.emplace(hwnd, std::move(record));
    return hwnd;
}

void WindowTable::Erase(HWND hwnd)
{
    // The slot is cleared before the record is freed, or Find would return a dangling pointer. The
    // slot itself stays, as later handles rely on their index.
    if (Find(hwnd))
        m_slots[(reinterpret_cast<uintptr_t>(hwnd) - kFirstHandle) / kHandleStep] = nullptr;
    m_records.erase(hwnd);
}

void WindowTable::ForgetObject(CWnd* wnd)
{
    for (auto& [hwnd, rec] : m_records) {
        if (rec->wnd == wnd)
            rec->wnd = nullptr;
    }
}

bool WindowTable::IsVisible(const WindowRecord& rec)
{
    // A parent that is no longer live ends the climb without making the window hidden.
    for (const WindowRecord* r = &rec; r; r = r->parent ? FindLive(r->parent) : nullptr) {
        if (!(r->style & WS_VISIBLE))
            return false;
    }
    return true;
}

RECT WindowTable::ClientArea(const WindowRecord& rec)
{
    return FrameOf(rec).client;
}

RECT WindowTable::ClientRect(const WindowRecord& rec)
{
    const RECT area = ClientArea(rec);
    return RECT{0, 0, area.right - area.left, area.bottom - area.top};
}

// Calls itself through ClientOrigin, one parent at a time. A child at 10 whose parent stands at
// 100 with a 4 pixel left border starts at 10 + 104 = 114.
POINT WindowTable::WindowOrigin(const WindowRecord& rec)
{
    POINT p{rec.rect.left, rec.rect.top};
    if (rec.parent) {
        if (WindowRecord* parent = FindLive(rec.parent)) {
            POINT o = ClientOrigin(*parent);
            p.x += o.x;
            p.y += o.y;
        }
    }
    return p;
}

POINT WindowTable::ClientOrigin(const WindowRecord& rec)
{
    POINT p = WindowOrigin(rec);
    const RECT area = ClientArea(rec);
    return POINT{p.x + area.left, p.y + area.top};
}

WindowRecord* WindowTable::TopLevelOf(WindowRecord& rec)
{
    WindowRecord* r = &rec;
    // Null when an ancestor is no longer live.
    while (r && (r->style & WS_CHILD))
        r = FindLive(r->parent);
    return r;
}

std::vector<HWND> WindowTable::WindowsOfQueue(const ThreadQueue* queue)
{
    std::vector<HWND> out;
    for (auto& [hwnd, rec] : m_records) {
        if (rec->queue.get() == queue && rec->state != WindowState::Gone)
            out.push_back(hwnd);
    }
    return out;
}

std::vector<HWND> WindowTable::OwnedBy(HWND owner)
{
    std::vector<HWND> out;
    for (auto& [hwnd, rec] : m_records) {
        if (rec->owner == owner && rec->state == WindowState::Alive)
            out.push_back(hwnd);
    }
    // The map has no order of its own; sorting by handle gives the order of creation.
    std::sort(out.begin(), out.end());
    return out;
}

bool RectEmpty(const RECT& r)
{
    return r.right <= r.left || r.bottom <= r.top;
}

RECT RectUnion(const RECT& a, const RECT& b)
{
    // An empty rectangle adds nothing, wherever it lies; without this its corner would stretch the
    // union.
    if (RectEmpty(a))
        return b;
    if (RectEmpty(b))
        return a;
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

RECT RectIntersect(const RECT& a, const RECT& b)
{
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
    // Rectangles that miss each other would give negative sizes, so the result becomes all zero.
    return RectEmpty(r) ? RECT{0, 0, 0, 0} : r;
}

bool RectContains(const RECT& outer, const RECT& inner)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right && inner.bottom <= outer.bottom;
}

bool RectHas(const RECT& r, POINT p)
{
    // Right and bottom are outside, so of two windows side by side only one has the shared edge.
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

RECT RectOffset(const RECT& r, int dx, int dy)
{
    return RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}
