#include "ui/Compose.h"

#include "display/Display.h"
#include "gfx/GdiConstants.h"
#include "ui/MessageLoop.h"
#include "ui/ThreadQueue.h"
#include "ui/WindowApi.h"
#include "ui/WindowInternal.h"

#include <algorithm>
#include <cstring>

namespace {

WindowTable& Table()
{
    return WindowTable::Get();
}

// One window's part of a composed image: its buffer, where it lies and what of it shows.
struct Layer {
    std::shared_ptr<Surface> buffer;
    POINT at;   // the window's top-left corner in image co-ordinates
    RECT clip;  // image co-ordinates
};

void CopyInto(Surface& image, const Surface& source, POINT at, const RECT& clip)
{
    RECT r = RectIntersect(clip, RectOffset(source.Bounds(), at.x, at.y));
    r = RectIntersect(r, image.Bounds());
    if (RectEmpty(r))
        return;
    const std::size_t bytes = std::size_t(r.right - r.left) * 3;
    for (int y = r.top; y < r.bottom; ++y)
        std::memcpy(image.Row(y) + std::size_t(r.left) * 3, source.Row(y - at.y) + std::size_t(r.left - at.x) * 3, bytes);
}

// Requires the table lock. Children are laid bottom first so that the top one ends up in front.
void CollectChildren(const WindowRecord& parent, POINT parentAt, const RECT& parentClip, std::vector<Layer>& layers)
{
    const RECT area = Table().ClientArea(parent);
    const POINT clientAt{parentAt.x + area.left, parentAt.y + area.top};
    const RECT clientClip = RectIntersect(parentClip, RectOffset(area, parentAt.x, parentAt.y));
    if (RectEmpty(clientClip))
        return;
    for (auto it = parent.children.rbegin(); it != parent.children.rend(); ++it) {
        WindowRecord* child = Table().FindLive(*it);
        if (!child || !(child->style & WS_VISIBLE))
            continue;
        const POINT at{clientAt.x + child->rect.left, clientAt.y + child->rect.top};
        const RECT own{0, 0, child->rect.right - child->rect.left, child->rect.bottom - child->rect.top};
        const RECT clip = RectIntersect(clientClip, RectOffset(own, at.x, at.y));
        if (RectEmpty(clip))
            continue;
        layers.push_back(Layer{child->buffer, at, clip});
        CollectChildren(*child, at, clip, layers);
    }
}

// Requires the table lock. Sorts the visible windows of a tree, parents before children: those
// wholly behind a visible sibling above them (the other windows under a maximised one), or
// outside their parent's client area, are covered and give up their buffers; the others are
// `shown`, and `uncovered` lists those of them that were covered until now.
void SortVisible(WindowRecord& rec, bool covered, std::vector<HWND>& shown, std::vector<HWND>& uncovered)
{
    if (covered) {
        rec.buffer.reset();
        rec.covered = true;
    } else {
        if (rec.covered)
            uncovered.push_back(rec.hwnd);
        rec.covered = false;
        shown.push_back(rec.hwnd);
    }
    const RECT area = Table().ClientArea(rec);
    const RECT client{0, 0, area.right - area.left, area.bottom - area.top};
    std::vector<RECT> above;  // the visible siblings seen so far, top first
    for (HWND hwnd : rec.children) {
        WindowRecord* child = Table().FindLive(hwnd);
        if (!child || !(child->style & WS_VISIBLE))
            continue;
        const RECT seen = RectIntersect(child->rect, client);
        const bool behind = covered || RectEmpty(seen) ||
                            std::any_of(above.begin(), above.end(), [&](const RECT& r) { return RectContains(r, seen); });
        above.push_back(child->rect);
        SortVisible(*child, behind, shown, uncovered);
    }
}

// Windows never painted yet still show their background, windows come out from behind others
// are painted whole; then the frames are drawn.
void PrepareTree(HWND topLevel)
{
    std::vector<HWND> windows, uncovered;
    {
        TableLock lock(Table().mutex);
        if (WindowRecord* rec = Table().FindLive(topLevel))
            SortVisible(*rec, false, windows, uncovered);
    }
    for (HWND hwnd : windows)
        WindowBuffer(hwnd);
    // Painted now, parents first: the image composed next shows them as they are, not blank.
    for (HWND hwnd : uncovered) {
        InvalidateRect(hwnd, nullptr, TRUE);
        UpdateWindow(hwnd);
    }
    for (HWND hwnd : windows) {
        if (WithLive(hwnd, false, [](WindowRecord& rec) { return rec.frameDirty; }))
            SendMessage(hwnd, WM_NCPAINT, 1, 0);
    }
}

}  // namespace

void MarkComposeDirty(HWND hwnd)
{
    WindowTable& table = Table();
    TableLock lock(table.mutex);
    WindowRecord* rec = table.FindLive(hwnd);
    if (WindowRecord* top = rec ? table.TopLevelOf(*rec) : nullptr)
        top->composeDirty = true;
}

void RedrawFrame(HWND hwnd)
{
    {
        TableLock lock(Table().mutex);
        WindowRecord* rec = Table().FindLive(hwnd);
        if (!rec)
            return;
        rec->frameDirty = true;
    }
    MarkComposeDirty(hwnd);
}

std::shared_ptr<Surface> WindowBuffer(HWND hwnd)
{
    std::shared_ptr<Surface> old;
    int width = 0, height = 0;
    COLORREF fill = 0;
    {
        TableLock lock(Table().mutex);
        WindowRecord* rec = Table().FindLive(hwnd);
        if (!rec)
            return nullptr;
        if (rec->covered)
            return std::make_shared<Surface>(1, 1);
        width = std::clamp<int>(rec->rect.right - rec->rect.left, 0, Surface::kMaxSide);
        height = std::clamp<int>(rec->rect.bottom - rec->rect.top, 0, Surface::kMaxSide);
        if (rec->buffer && rec->buffer->Width() == width && rec->buffer->Height() == height)
            return rec->buffer;
        old = rec->buffer;
        fill = rec->background == CLR_INVALID ? RGB(255, 255, 255) : rec->background;
    }
    // Made outside the lock: a large window takes a moment to fill.
    auto buffer = std::make_shared<Surface>(width, height, fill);
    if (old)
        CopyInto(*buffer, *old, POINT{0, 0}, buffer->Bounds());
    return WithLive(hwnd, std::shared_ptr<Surface>(), [&](WindowRecord& rec) {
        rec.buffer = buffer;
        rec.frameDirty = true;
        return buffer;
    });
}

Surface ComposeWindow(HWND topLevel)
{
    PrepareTree(topLevel);
    std::vector<Layer> layers;
    int width = 0, height = 0;
    {
        TableLock lock(Table().mutex);
        WindowRecord* rec = Table().FindLive(topLevel);
        if (!rec)
            return Surface();
        width = std::clamp<int>(rec->rect.right - rec->rect.left, 0, Surface::kMaxSide);
        height = std::clamp<int>(rec->rect.bottom - rec->rect.top, 0, Surface::kMaxSide);
        layers.push_back(Layer{rec->buffer, POINT{0, 0}, RECT{0, 0, width, height}});
        CollectChildren(*rec, POINT{0, 0}, RECT{0, 0, width, height}, layers);
    }
    // The top-level window's own buffer is the bottom layer and covers the whole image.
    const bool whole = layers[0].buffer && layers[0].buffer->Width() == width && layers[0].buffer->Height() == height;
    Surface image = whole ? *layers[0].buffer : Surface(width, height, RGB(255, 255, 255));
    for (size_t i = whole ? 1 : 0; i < layers.size(); ++i) {
        if (layers[i].buffer)
            CopyInto(image, *layers[i].buffer, layers[i].at, layers[i].clip);
    }
    return image;
}

void PresentDirtyWindows()
{
    std::vector<HWND> dirty;
    {
        TableLock lock(Table().mutex);
        for (HWND hwnd : Table().topLevel) {
            WindowRecord* rec = Table().FindLive(hwnd);
            if (rec && rec->state == WindowState::Alive && rec->composeDirty && (rec->style & WS_VISIBLE) &&
                rec->queue->IsCurrent())
                dirty.push_back(hwnd);
        }
    }
    for (HWND hwnd : dirty) {
        // Cleared first: whatever changes while composing marks the window again.
        WithLive(hwnd, 0, [](WindowRecord& rec) { rec.composeDirty = false; return 0; });
        auto image = std::make_shared<Surface>(ComposeWindow(hwnd));
        if (IsWindow(hwnd))
            GetDisplay().Present(hwnd, std::move(image));
    }
}
