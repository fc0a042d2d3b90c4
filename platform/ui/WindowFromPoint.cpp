/*
 * Finds the window under a point by walking the z-ordered lists from the top and stopping at the
 * first rectangle that has the point. The screen search goes down through nested children, while
 * the client search looks one level below a given parent. Both hold the table lock until they
 * return, because they work on records.
 */
#include "ui/WindowFromPoint.h"

#include "ui/WindowInternal.h"

namespace {

WindowTable& Table()
{
    return WindowTable::Get();
}

// Requires the table lock.
HWND Descend(WindowRecord& rec, POINT screen)
{
    const POINT o = Table().ClientOrigin(rec);
    const POINT p{screen.x - o.x, screen.y - o.y};
    // A point on the frame belongs to the window itself, so its children are not tried.
    if (!RectHas(Table().ClientRect(rec), p))
        return rec.hwnd;
    for (HWND hwnd : rec.children) {
        WindowRecord* child = Table().FindLive(hwnd);
        // A skipped child hides nothing: siblings below it are still tried, then rec itself.
        if (!child || !(child->style & WS_VISIBLE) || (child->style & WS_DISABLED))
            continue;
        if (RectHas(child->rect, p))
            return Descend(*child, screen);
    }
    return rec.hwnd;
}

}  // namespace

HWND WindowFromPoint(POINT screen)
{
    TableLock lock(Table().mutex);
    for (HWND hwnd : Table().topLevel) {
        WindowRecord* rec = Table().FindLive(hwnd);
        if (rec && (rec->style & WS_VISIBLE) && RectHas(rec->rect, screen))
            return Descend(*rec, screen);
    }
    return nullptr;
}

HWND ChildWindowFromPoint(HWND parent, POINT client)
{
    return ChildWindowFromPointEx(parent, client, CWP_ALL);
}

HWND ChildWindowFromPointEx(HWND parent, POINT client, UINT flags)
{
    TableLock lock(Table().mutex);
    WindowRecord* rec = Table().FindLive(parent);
    if (!rec || !RectHas(Table().ClientRect(*rec), client))
        return nullptr;
    for (HWND hwnd : rec->children) {
        WindowRecord* child = Table().FindLive(hwnd);
        // With CWP_ALL neither test applies, so hidden and disabled children are found too.
        if (!child || ((flags & CWP_SKIPINVISIBLE) && !(child->style & WS_VISIBLE)) ||
            ((flags & CWP_SKIPDISABLED) && (child->style & WS_DISABLED)))
            continue;
        if (RectHas(child->rect, client))
            return hwnd;
    }
    return parent;
}
