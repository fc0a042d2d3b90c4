#include "ui/Compose.h"

#include "display/Display.h"
#include "gfx/GdiConstants.h"
#include "gfx/Region.h"
#include "ui/MessageLoop.h"
#include "ui/ThreadQueue.h"
#include "ui/WindowApi.h"
#include "ui/WindowInternal.h"

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstring>

namespace {

WindowTable& Table()
{
    return WindowTable::Get();
}

// One window's part of a composed image: its buffer, where it lies and what of it shows.
struct Layer {
    std::shared_ptr<Surface> buffer;
    POINT at;   // the buffer's top-left corner in image co-ordinates
    RECT clip;  // image co-ordinates
};

void CopyRect(Surface& image, const Surface& source, POINT at, const RECT& r)
{
    const std::size_t bytes = std::size_t(r.right - r.left) * 3;
    for (int y = r.top; y < r.bottom; ++y)
        std::memcpy(image.At(r.left, y), source.At(r.left - at.x, y - at.y), bytes);
}

// Copies what source holds, placed at `at`, into what image holds inside clip.
void CopyInto(Surface& image, const Surface& source, POINT at, const RECT& clip)
{
    RECT r = RectIntersect(clip, RectOffset(source.Bounds(), at.x, at.y));
    r = RectIntersect(r, image.Bounds());
    if (RectEmpty(r))
        return;
    if (!source.IsShaped() && !image.IsShaped()) {
        CopyRect(image, source, at, r);
        return;
    }
    Region parts = source.Held();
    parts.Offset(at.x, at.y);
    parts &= Region(r);
    if (image.IsShaped())
        parts &= image.Held();
    for (const RECT& part : parts.Rects())
        CopyRect(image, source, at, part);
}

// What the window's buffer holds, in window co-ordinates. Requires the table lock.
Region HeldOf(const WindowRecord& rec)
{
    if (!rec.buffer)
        return Region();
    Region held = rec.buffer->Held();
    held.Offset(rec.bufferRect.left, rec.bufferRect.top);
    return held;
}

// What of `clip` (window co-ordinates) the window itself shows: its own pixels under its visible
// children never show, unless nothing else of it does. Requires the table lock.
Region OwnShowing(const WindowRecord& rec, const Region& clip)
{
    const RECT area = Table().ClientArea(rec);
    Region children;
    for (HWND hwnd : rec.children) {
        const WindowRecord* child = Table().FindLive(hwnd);
        if (child && (child->style & WS_VISIBLE))
            children |= Region(RectIntersect(RectOffset(child->rect, area.left, area.top), area));
    }
    Region own = clip;
    own -= children;
    return own.IsEmpty() ? clip : own;
}

// A picture of only the rectangles of what shows pays when they are few and leave out a good
// part of their bounds (an L or a ring: a window under a cascade, a frame round its children).
bool ShapePays(const Region& shape, const RECT& bounds)
{
    // The space left round a cascade of windows is two staircases: a few pieces per window.
    constexpr std::size_t kMostPieces = 256;
    const std::vector<RECT> rects = shape.Rects();
    if (rects.size() < 2 || rects.size() > kMostPieces)
        return false;
    long long area = 0;
    for (const RECT& r : rects)
        area += (long long)(r.right - r.left) * (r.bottom - r.top);
    return area * 4 <= (long long)(bounds.right - bounds.left) * (bounds.bottom - bounds.top) * 3;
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
        layers.push_back(Layer{child->buffer, POINT{at.x + child->bufferRect.left, at.y + child->bufferRect.top}, clip});
        CollectChildren(*child, at, clip, layers);
    }
}

// A part of a window that its buffer did not hold and now must: painted before the image is
// composed. Client co-ordinates, and whether the frame lies in it.
struct Exposed {
    HWND hwnd;
    RECT client;
    bool frame;
};

// Requires the table lock. Sorts the visible windows of a tree, parents before children: those
// of which nothing can show (wholly behind visible windows above them, or outside their parent's
// client area) are covered and give up their buffers; the others are `shown`, `uncovered` lists
// those of them that were covered until now, and each keeps what can show of it, less what its
// children cover. `clip` is what can show, in the window's own co-ordinates.
void SortVisible(WindowRecord& rec, const Region& clip, std::vector<HWND>& shown, std::vector<HWND>& uncovered,
                 std::vector<Exposed>& exposed)
{
    const RECT area = Table().ClientArea(rec);
    if (clip.IsEmpty()) {
        rec.buffer.reset();
        rec.covered = true;
    } else {
        Region own = OwnShowing(rec, clip);
        if (rec.covered)
            uncovered.push_back(rec.hwnd);
        else if (rec.buffer && !rec.keptWhole) {
            Region grown(own);
            grown -= HeldOf(rec);
            if (!grown.IsEmpty()) {
                const RECT more = grown.Bounds();
                exposed.push_back(Exposed{rec.hwnd, RectOffset(RectIntersect(more, area), -area.left, -area.top),
                                          !RectContains(area, more)});
            }
        }
        rec.covered = false;
        rec.kept = own.Bounds();
        rec.keptShape = std::move(own);
        rec.keptSize = SIZE{rec.rect.right - rec.rect.left, rec.rect.bottom - rec.rect.top};
        rec.keptWhole = false;
        shown.push_back(rec.hwnd);
    }
    const Region clientClip = Region::Combine(clip, Region(area), RGN_AND);
    Region above;  // the visible children seen so far, which lie over the later ones
    for (HWND hwnd : rec.children) {
        WindowRecord* child = Table().FindLive(hwnd);
        if (!child || !(child->style & WS_VISIBLE))
            continue;
        const RECT placed = RectOffset(child->rect, area.left, area.top);
        Region childClip = Region::Combine(clientClip, Region(placed), RGN_AND);
        childClip -= above;
        above |= Region(placed);
        childClip.Offset(-placed.left, -placed.top);
        SortVisible(*child, childClip, shown, uncovered, exposed);
    }
}

// Windows never painted yet still show their background, windows come out from behind others
// are painted whole, parts of windows that come out are painted; then the frames are drawn.
void PrepareTree(HWND topLevel)
{
    std::vector<HWND> windows, uncovered;
    std::vector<Exposed> exposed;
    {
        TableLock lock(Table().mutex);
        if (WindowRecord* rec = Table().FindLive(topLevel)) {
            const RECT whole{0, 0, rec->rect.right - rec->rect.left, rec->rect.bottom - rec->rect.top};
            SortVisible(*rec, Region(whole), windows, uncovered, exposed);
        }
    }
    for (HWND hwnd : windows)
        WindowBuffer(hwnd);
    // Painted now, parents first: the image composed next shows them as they are, not blank.
    for (HWND hwnd : uncovered) {
        InvalidateRect(hwnd, nullptr, TRUE);
        UpdateWindow(hwnd);
    }
    for (const Exposed& e : exposed) {
        if (e.frame)
            RedrawFrame(e.hwnd);
        if (!RectEmpty(e.client)) {
            InvalidateRect(e.hwnd, &e.client, TRUE);
            UpdateWindow(e.hwnd);
        }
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

WindowPicture WindowBuffer(HWND hwnd)
{
    std::shared_ptr<Surface> old;
    RECT oldRect{}, want{};
    Region shape;  // buffer co-ordinates; none for a buffer of all of want
    bool oldPartial = false, partial = false;
    COLORREF fill = 0;
    {
        TableLock lock(Table().mutex);
        WindowRecord* rec = Table().FindLive(hwnd);
        if (!rec)
            return WindowPicture{};
        if (rec->covered)
            return WindowPicture{std::make_shared<Surface>(1, 1)};
        const RECT whole{0, 0, std::clamp<int>(rec->rect.right - rec->rect.left, 0, Surface::kMaxSide),
                         std::clamp<int>(rec->rect.bottom - rec->rect.top, 0, Surface::kMaxSide)};
        const bool sized = rec->keptSize.cx != whole.right || rec->keptSize.cy != whole.bottom;
        want = rec->keptWhole || sized ? whole : RectIntersect(rec->kept, whole);
        if (RectEmpty(want))
            want = RECT{0, 0, 0, 0};
        if (!RectEmpty(want)) {
            // Not composed at this size yet: all of it may show, less what its children cover
            // (a frame round its bars and workspace needs only the ring).
            if (rec->keptWhole || sized)
                shape = OwnShowing(*rec, Region(whole));
            else
                shape = Region::Combine(rec->keptShape, Region(want), RGN_AND);
            shape.Offset(-want.left, -want.top);
            if (!ShapePays(shape, RECT{0, 0, want.right - want.left, want.bottom - want.top}))
                shape = Region();
        }
        const POINT corner{-want.left, -want.top};
        if (rec->buffer && rec->bufferRect.left == want.left && rec->bufferRect.top == want.top &&
            rec->bufferRect.right == want.right && rec->bufferRect.bottom == want.bottom &&
            rec->buffer->IsShaped() == !shape.IsEmpty() && (shape.IsEmpty() || rec->buffer->Held() == shape))
            return WindowPicture{rec->buffer, corner};
        old = rec->buffer;
        oldRect = rec->bufferRect;
        oldPartial = rec->bufferPartial;
        partial = !RectContains(want, whole) || !shape.IsEmpty();
        fill = rec->background == CLR_INVALID ? RGB(255, 255, 255) : rec->background;
    }
    // Made outside the lock: a large window takes a moment to fill.
    auto buffer = shape.IsEmpty() ? std::make_shared<Surface>(want.right - want.left, want.bottom - want.top, fill)
                                  : std::make_shared<Surface>(want.right - want.left, want.bottom - want.top, shape, fill);
    if (old)
        CopyInto(*buffer, *old, POINT{oldRect.left - want.left, oldRect.top - want.top}, buffer->Bounds());
    // Client co-ordinates: what an old buffer of part of the window did not hold. (A buffer of
    // all of it only grows with the window, which is painted as it grows.)
    RECT fresh{};
    WindowPicture picture = WithLive(hwnd, WindowPicture{}, [&](WindowRecord& rec) {
        rec.buffer = buffer;
        rec.bufferRect = want;
        rec.bufferPartial = partial;
        rec.frameDirty = true;
        if (old && oldPartial) {
            Region grown = HeldOf(rec);
            Region before = old->Held();
            before.Offset(oldRect.left, oldRect.top);
            grown -= before;
            const RECT area = Table().ClientArea(rec);
            fresh = RectOffset(RectIntersect(grown.Bounds(), area), -area.left, -area.top);
        }
        return WindowPicture{buffer, POINT{-want.left, -want.top}};
    });
    // Painted with whatever else is due (in this paint, when a paint asked for the buffer).
    if (!RectEmpty(fresh))
        InvalidateRect(hwnd, &fresh, TRUE);
    return picture;
}

namespace {

// Composes into image, which takes the window's size (keeping its memory when it has it).
void ComposeInto(HWND topLevel, Surface& image)
{
    PrepareTree(topLevel);
    std::vector<Layer> layers;
    int width = 0, height = 0;
    {
        TableLock lock(Table().mutex);
        WindowRecord* rec = Table().FindLive(topLevel);
        if (!rec) {
            image = Surface();
            return;
        }
        width = std::clamp<int>(rec->rect.right - rec->rect.left, 0, Surface::kMaxSide);
        height = std::clamp<int>(rec->rect.bottom - rec->rect.top, 0, Surface::kMaxSide);
        layers.push_back(Layer{rec->buffer, POINT{rec->bufferRect.left, rec->bufferRect.top}, RECT{0, 0, width, height}});
        CollectChildren(*rec, POINT{0, 0}, RECT{0, 0, width, height}, layers);
    }
    // The top-level window's own buffer is the bottom layer and covers the whole image.
    const bool whole = layers[0].buffer && !layers[0].buffer->IsShaped() && layers[0].at.x == 0 && layers[0].at.y == 0 &&
                       layers[0].buffer->Width() == width && layers[0].buffer->Height() == height;
    if (image.Width() != width || image.Height() != height)
        image.Resize(width, height, RGB(255, 255, 255));
    else if (!whole)
        image.Fill(image.Bounds(), RGB(255, 255, 255));
    if (whole)
        std::memcpy(image.Data(), layers[0].buffer->Data(), image.Stride() * std::size_t(height));
    for (size_t i = whole ? 1 : 0; i < layers.size(); ++i) {
        if (layers[i].buffer)
            CopyInto(image, *layers[i].buffer, layers[i].at, layers[i].clip);
    }
}

// True when only the window holds the image: the display has let go of it.
bool LetGo(const std::shared_ptr<Surface>& image)
{
    if (image.use_count() != 1)
        return false;
    // Pairs with the release of the display's last reference: its reads are done.
    std::atomic_thread_fence(std::memory_order_acquire);
    return true;
}

// An image of the window's that the display no longer holds, or a new one (kept for next
// time unless two are kept already: one the display has yet to show, one to compose into).
// The display lets go of an image once it is on the screen, so one kept is enough while
// composes come no faster than it shows them: a second that is free is let go.
std::shared_ptr<Surface> FreeImage(HWND topLevel)
{
    constexpr std::size_t kKept = 2;
    return WithLive(topLevel, std::make_shared<Surface>(), [](WindowRecord& rec) {
        for (auto it = rec.composed.begin(); it != rec.composed.end(); ++it) {
            if (LetGo(*it)) {
                std::shared_ptr<Surface> image = *it;
                std::erase_if(rec.composed, [&](const std::shared_ptr<Surface>& spare) { return spare != image && LetGo(spare); });
                return image;
            }
        }
        auto image = std::make_shared<Surface>();
        if (rec.composed.size() < kKept)
            rec.composed.push_back(image);
        return image;
    });
}

}  // namespace

Surface ComposeWindow(HWND topLevel)
{
    Surface image;
    ComposeInto(topLevel, image);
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
        WithLive(hwnd, 0, [](WindowRecord& rec) {
            rec.composeDirty = false;
            rec.composedAt = std::chrono::steady_clock::now();
            return 0;
        });
        std::shared_ptr<Surface> image = FreeImage(hwnd);
        ComposeInto(hwnd, *image);
        if (IsWindow(hwnd))
            GetDisplay().Present(hwnd, std::move(image));
    }
}

int ReleaseRestingImages()
{
    const auto now = std::chrono::steady_clock::now();
    const auto rest = std::chrono::milliseconds(kComposedImagesRestMs);
    long long next = -1;
    // Freed outside the table's lock; being large, they go back to the system (WinApp.cpp).
    std::vector<std::shared_ptr<Surface>> released;
    {
        TableLock lock(Table().mutex);
        for (HWND hwnd : Table().topLevel) {
            WindowRecord* rec = Table().FindLive(hwnd);
            if (!rec || rec->composed.empty() || !rec->queue->IsCurrent())
                continue;
            if (now - rec->composedAt < rest) {
                const long long ms = std::chrono::ceil<std::chrono::milliseconds>(rec->composedAt + rest - now).count();
                next = next < 0 ? ms : std::min(next, ms);
                continue;
            }
            std::erase_if(rec->composed, [&](std::shared_ptr<Surface>& image) {
                if (!LetGo(image))
                    return false;
                released.push_back(std::move(image));
                return true;
            });
            // One the display still holds (a window hidden before its image showed; a display that
            // keeps the last image) is looked at again when the loop next waits, but no wake is
            // asked for it: an idle thread wakes for nothing.
        }
    }
    if (!released.empty()) {
        released.clear();
        // A window comes to rest after a burst of work: what the burst freed on the heap goes
        // back to the system too, not only the images.
        malloc_trim(0);
    }
    return int(next);
}
