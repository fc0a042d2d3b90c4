// The table of windows: every handle the window manager gave out maps to its record here.
// Handles are never reused, so a stale handle finds nothing. Internal to the window manager.
#pragma once

#include "base/String.h"
#include "gfx/Region.h"
#include "gfx/Surface.h"
#include "ui/Messages.h"

#include <chrono>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

class CWnd;
class ThreadQueue;

enum class WindowState { Alive, Destroying, Gone };

struct HICON__;

// A window's own scroll bar (WS_VSCROLL, WS_HSCROLL).
struct ScrollBarState {
    int min = 0;
    int max = 0;
    int page = 0;
    int pos = 0;
    int trackPos = 0;
    bool tracking = false;  // the thumb is being dragged: drawn at trackPos
};

struct WindowRecord {
    HWND hwnd = nullptr;
    CWnd* wnd = nullptr;  // null once the object has gone
    std::shared_ptr<ThreadQueue> queue;
    WindowState state = WindowState::Alive;
    HWND parent = nullptr;  // child windows
    HWND owner = nullptr;   // top-level windows
    std::vector<HWND> children;  // z-order, top first
    DWORD style = 0;
    DWORD exStyle = 0;
    UINT id = 0;
    RECT rect{};        // in the parent's client co-ordinates; screen co-ordinates for top-level windows
    RECT normalRect{};  // the restored rectangle while minimised or maximised
    CString text;
    Region update;      // the invalid part of the client area, client co-ordinates
    bool erase = false;
    bool paintQueued = false;

    // Drawing: every window paints into a back buffer as large as the whole window; the
    // manager composes a top-level window from its buffer and those of its descendants.
    std::shared_ptr<Surface> buffer;  // made on first use
    // The part of the window (window co-ordinates) that its buffer holds: what can show when
    // last composed and its bounds (all of it until then), and the bounds the buffer covers now
    // (a buffer of an L or a ring holds only that: Surface::Held). A window sized since keeps
    // all of itself until the next compose.
    Region keptShape;
    RECT kept{};
    SIZE keptSize{};
    bool keptWhole = true;
    RECT bufferRect{};
    bool bufferPartial = false;
    // Wholly behind a sibling (the others of a maximised window) when last composed: such a
    // window keeps no buffer and is not sent paints; it is painted whole once it shows again.
    bool covered = false;
    bool frameDirty = true;    // the non-client frame needs drawing
    bool composeDirty = true;  // top-level windows: the composed image is out of date
    // Top-level windows: the images composed for the display, used again once it lets go of
    // them (a new image of the window's size at every compose would cost a fresh mapping),
    // until the window rests (ReleaseRestingImages).
    std::vector<std::shared_ptr<Surface>> composed;
    std::chrono::steady_clock::time_point composedAt;  // the last compose
    bool ncActive = false;     // frame drawn as active
    bool desktopFrame = false;  // top-level window framed by the desktop's window manager: none of its own
    int ncPressed = 0;         // the caption button drawn pushed in (a hit-test code)
    HICON__* iconSmall = nullptr;
    HICON__* iconBig = nullptr;
    HICON__* cursor = nullptr;     // shown over the client area; null: the arrow
    COLORREF background = 0xFFFFFFFF;  // WM_ERASEBKGND fill (CLR_INVALID: none); set at creation
    ScrollBarState vscroll;
    ScrollBarState hscroll;
    int deliveries = 0;      // messages being handled by the window right now
    bool postNcDestroy = false;  // PostNcDestroy waits for the deliveries to end
};

class WindowTable {
public:
    static WindowTable& Get();

    // Lock the table while using records; never take a thread queue's lock while holding it.
    std::mutex mutex;

    HWND Add(std::unique_ptr<WindowRecord> record);
    // Inline: every send and delivery looks its window up.
    WindowRecord* Find(HWND hwnd)  // any state
    {
        const uintptr_t number = reinterpret_cast<uintptr_t>(hwnd);
        if (number < kFirstHandle || (number - kFirstHandle) % kHandleStep != 0)
            return nullptr;
        const uintptr_t slot = (number - kFirstHandle) / kHandleStep;
        return slot < m_slots.size() ? m_slots[slot] : nullptr;
    }
    WindowRecord* FindLive(HWND hwnd)  // alive or being destroyed
    {
        WindowRecord* rec = Find(hwnd);
        return rec && rec->state != WindowState::Gone ? rec : nullptr;
    }
    void Erase(HWND hwnd);
    void ForgetObject(CWnd* wnd);  // records of every state

    // Requires the lock.
    bool IsVisible(const WindowRecord& rec);
    RECT ClientRect(const WindowRecord& rec);       // client co-ordinates
    RECT ClientArea(const WindowRecord& rec);       // window co-ordinates
    POINT ClientOrigin(const WindowRecord& rec);    // screen co-ordinates
    POINT WindowOrigin(const WindowRecord& rec);    // screen co-ordinates
    WindowRecord* TopLevelOf(WindowRecord& rec);
    std::vector<HWND> WindowsOfQueue(const ThreadQueue* queue);
    std::vector<HWND> OwnedBy(HWND owner);

    std::vector<HWND> topLevel;  // z-order, top first

private:
    static constexpr uintptr_t kFirstHandle = 0x10000;
    static constexpr uintptr_t kHandleStep = 4;

    std::unordered_map<HWND, std::unique_ptr<WindowRecord>> m_records;
    // Every handle ever given out, by its number, for a look-up without hashing; null once erased.
    std::vector<WindowRecord*> m_slots;
    uintptr_t m_next = kFirstHandle;
};

// Makes the record of a new window of the calling thread for `wnd`; null when the parent is
// not a live window (a child's parent must belong to the same thread).
HWND AddWindow(CWnd* wnd, const CREATESTRUCT& cs);
// Called by CWnd's destructor: no record may point at the object any more.
void ForgetWindowObject(CWnd* wnd);

// Rectangle helpers on plain RECTs.
bool RectEmpty(const RECT& r);
RECT RectUnion(const RECT& a, const RECT& b);
RECT RectIntersect(const RECT& a, const RECT& b);
bool RectContains(const RECT& outer, const RECT& inner);
bool RectHas(const RECT& r, POINT p);
RECT RectOffset(const RECT& r, int dx, int dy);
