/*
 * Ties a window object to its handle and routes the window's messages to the object's handlers.
 * CreateEx makes the record, and for a top-level window a display surface, before it sends the
 * first messages. A message goes through WindowProc to OnWndMsg, which searches the message maps
 * from the most derived class to the base, and falls to DefWindowProc when no entry takes it.
 * Handlers that are not overridden get there too, through Default. Most other methods pass m_hWnd
 * to the global function of the same name.
 */
#include "ui/Wnd.h"

#include "display/Display.h"
#include "gfx/DC.h"
#include "gfx/Rgn.h"
#include "ui/Activation.h"
#include "ui/Capture.h"
#include "ui/Delivery.h"
#include "ui/ModalLoop.h"
#include "ui/Paint.h"
#include "ui/ScrollBar.h"
#include "ui/ScrollBarLayout.h"
#include "ui/WindowFromPoint.h"
#include "ui/WindowInternal.h"
#include "ui/WindowTable.h"
#include "ui/WindowText.h"

#include <map>

CWnd* MessageMapDetail::WndFromHandle(HWND hwnd)
{
    return CWnd::FromHandle(hwnd);
}

HWND MessageMapDetail::HandleOf(const CWnd* wnd)
{
    return wnd ? wnd->m_hWnd : nullptr;
}

CWnd::CWnd() = default;

// The derived parts have already gone here, so virtual calls made while the window is destroyed
// reach CWnd's own versions.
CWnd::~CWnd()
{
    if (m_hWnd && ::IsWindow(m_hWnd))
        ::DestroyWindow(m_hWnd);
    // Comes last and runs even without a window, because a record can outlast its window and must
    // not keep a pointer to this object.
    ForgetWindowObject(this);
}

CWnd* CWnd::FromHandle(HWND hwnd)
{
    if (!hwnd)
        return nullptr;
    WindowTable& table = WindowTable::Get();
    // The lock is not recursive, so a caller that already holds the table lock must not come here.
    // It is released on return and does not keep the object alive.
    std::lock_guard lock(table.mutex);
    WindowRecord* rec = table.FindLive(hwnd);
    return rec ? rec->wnd : nullptr;
}

BOOL CWnd::Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                  LPVOID createParams)
{
    return CreateEx(0, className, windowName, style, rect, parent, id, createParams);
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect,
                    CWnd* parent, UINT id, LPVOID createParams)
{
    // Turns corners into a size: left 10 and right 110 give a width of 100.
    return CreateEx(exStyle, className, windowName, style, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, parent ? parent->m_hWnd : nullptr, id, createParams);
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, UINT id, LPVOID createParams)
{
    // One object holds one window at a time; a second create fails and leaves the first alone.
    if (m_hWnd)
        return FALSE;
    // The structure lists height before width and y before x. Null names become empty strings.
    CREATESTRUCT cs{createParams, id, parent, height, width, y, x, LONG(style), windowName ? windowName : "",
                    className ? className : "", exStyle};
    // This runs before any window exists and may still change cs, which everything below reads. A
    // refusal calls PostNcDestroy, where an override may delete the object, so the caller must not
    // count on the object after FALSE.
    if (!PreCreateWindow(cs)) {
        PostNcDestroy();
        return FALSE;
    }
    HWND hwnd = AddWindow(this, cs);
    if (!hwnd)
        return FALSE;
    // Set before the first message goes out: handlers work through m_hWnd, and Default ignores
    // messages for any other handle.
    m_hWnd = hwnd;
    // Only top-level windows get a surface on the display; a child is composed into the image of
    // its top-level window. The rectangle is read back from the window instead of being taken from
    // cs.
    if (!(cs.style & WS_CHILD)) {
        RECT screenRect;
        ::GetWindowRect(hwnd, &screenRect);
        if (cs.dwExStyle & WS_EX_NOACTIVATE)
            GetDisplay().CreatePopupSurface(hwnd, screenRect);
        else
            GetDisplay().CreateSurface(hwnd, screenRect);
    }
    // From here on the object may delete itself (PostNcDestroy), so only the handle is used.
    if (::SendMessage(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        ::DestroyWindow(hwnd);
        // WM_CREATE returned -1, so the half-made window is taken down again.
        return FALSE;
    }
    // A handler may have destroyed the window during WM_CREATE without returning -1.
    if (!::IsWindow(hwnd))
        return FALSE;
    // A client rectangle starts at 0,0, so its right and bottom are the width and height that
    // WM_SIZE carries.
    RECT client;
    ::GetClientRect(hwnd, &client);
    ::SendMessage(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
    // WM_MOVE reports where the client area starts, not the frame.
    POINT origin{0, 0};
    ::ClientToScreen(hwnd, &origin);
    // A child hears its place in its parent's client co-ordinates. With the parent's client area
    // at 200,150 and a frameless child at 10,20, the screen origin 210,170 turns back into 10,20.
    if (cs.style & WS_CHILD)
        ::ScreenToClient(cs.hwndParent, &origin);
    ::SendMessage(hwnd, WM_MOVE, 0, MAKELPARAM(origin.x, origin.y));
    // When both bits are set, maximising wins.
    if (cs.style & WS_MAXIMIZE)
        ::ShowWindow(hwnd, SW_MAXIMIZE);
    else if (cs.style & WS_MINIMIZE)
        ::ShowWindow(hwnd, SW_MINIMIZE);
    if (cs.style & WS_VISIBLE)
        ::ShowWindow(hwnd, SW_SHOW);
    // Any message sent above may have ended the window, so success is checked again here.
    return ::IsWindow(hwnd);
}

BOOL CWnd::DestroyWindow()
{
    return ::DestroyWindow(m_hWnd);
}

void CWnd::GetWindowText(CString& text) const
{
    text = WindowTextOf(m_hWnd);
}

// The rectangle holds corners while the global call wants a size. It must not be null.
void CWnd::MoveWindow(LPCRECT rect, BOOL repaint)
{
    ::MoveWindow(m_hWnd, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, repaint);
}

BOOL CWnd::SetWindowPos(const CWnd* insertAfter, int x, int y, int width, int height, UINT flags)
{
    // The special places (HWND_TOP, HWND_BOTTOM ...) arrive as pseudo-pointers.
    return ::SetWindowPos(m_hWnd, reinterpret_cast<HWND>(const_cast<CWnd*>(insertAfter)), x, y, width, height, flags);
}

// Both corners move by the client origin, so the size stays the same.
void CWnd::ClientToScreen(LPRECT rect) const
{
    POINT o{0, 0};
    ::ClientToScreen(m_hWnd, &o);
    *rect = RECT{rect->left + o.x, rect->top + o.y, rect->right + o.x, rect->bottom + o.y};
}

// The reverse shift, also taken from ClientToScreen: with the client area at 100,50 the rectangle
// 110,60,130,80 becomes 10,10,30,30.
void CWnd::ScreenToClient(LPRECT rect) const
{
    POINT o{0, 0};
    ::ClientToScreen(m_hWnd, &o);
    *rect = RECT{rect->left - o.x, rect->top - o.y, rect->right - o.x, rect->bottom - o.y};
}

namespace {

// The modal loops running on this thread, by window: the loop ends when its window goes,
// so nothing here outlives it.
thread_local std::map<HWND, CModalLoop*> t_modalLoops;

}  // namespace

// Blocks until the loop ends and returns its result. It returns -1 at once when there is no window
// or when a loop for this window already runs on the thread.
int CWnd::RunModalLoop(DWORD)
{
    HWND hwnd = m_hWnd;
    if (!hwnd || t_modalLoops.count(hwnd))
        return -1;
    CModalLoop loop(nullptr);
    // The map points at a loop on this stack frame, so the entry must be erased before returning.
    // The handle was copied first because the object may be deleted while the loop runs; after Run
    // only locals are used.
    t_modalLoops[hwnd] = &loop;
    const int result = loop.Run(hwnd);
    t_modalLoops.erase(hwnd);
    return result;
}

// Looks only among the calling thread's loops, so a call from another thread finds nothing and
// does nothing.
void CWnd::EndModalLoop(int result)
{
    auto it = t_modalLoops.find(m_hWnd);
    if (it != t_modalLoops.end())
        it->second->End(result);
}

BOOL CWnd::ContinueModal() const
{
    auto it = t_modalLoops.find(m_hWnd);
    return it != t_modalLoops.end() && it->second->IsRunning();
}

BOOL CWnd::PreCreateWindow(CREATESTRUCT&)
{
    return TRUE;
}

BOOL CWnd::PreTranslateMessage(MSG*)
{
    return FALSE;
}

// The default handling runs only when no handler took the message; a handler that wants it as well
// calls Default.
LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result))
        result = DefWindowProc(message, wParam, lParam);
    return result;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // Commands are matched by id instead of message number, so they leave the map search to
    // OnCommand. An untaken command returns FALSE and goes on to DefWindowProc.
    if (message == WM_COMMAND) {
        if (!OnCommand(wParam, lParam))
            return FALSE;
        *result = 1;
        return TRUE;
    }
    // The first match wins, so an entry in a derived class hides the same message in its bases. An
    // entry without a thunk ends each table.
    for (const MessageMap* map = GetMessageMap(); map; map = map->base ? map->base() : nullptr) {
        for (const MessageMapEntry* e = map->entries; e->thunk; ++e) {
            // A registered message is compared through a pointer, since its number is known only
            // at run time. While that number is 0 the entry matches nothing, not even message 0.
            const bool match = e->registered ? (*e->registered != 0 && *e->registered == message) : (e->message == message && message != WM_COMMAND);
            if (match) {
                *result = e->thunk(this, wParam, lParam);
                return TRUE;
            }
        }
    }
    return FALSE;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::DefWindowProc(m_hWnd, message, wParam, lParam);
}

// The low word is the id and the high word the code: 0x00010065 is id 101 with code 1.
BOOL CWnd::OnCommand(WPARAM wParam, LPARAM)
{
    return OnCmdMsg(LOWORD(wParam), HIWORD(wParam));
}

BOOL CWnd::OnCmdMsg(UINT id, int code)
{
    // Menu items come with code 0, accelerators with code 1; both reach ON_COMMAND entries.
    if (code != 0 && code != 1)
        return FALSE;
    // The same walk from derived to base as in OnWndMsg, but over command entries only.
    for (const MessageMap* map = GetMessageMap(); map; map = map->base ? map->base() : nullptr) {
        for (const MessageMapEntry* e = map->entries; e->thunk; ++e) {
            // Both ends of the range count: an entry for 100 to 109 takes 109 as well.
            if (e->message == WM_COMMAND && !e->registered && id >= e->idFirst && id <= e->idLast) {
                // The thunk gets the id and code in place of wParam and lParam. Its return value
                // is dropped, so a command that finds an entry counts as handled.
                e->thunk(this, id, code);
                return TRUE;
            }
        }
    }
    return FALSE;
}

// Does nothing here, so the object stays with whoever made it. An override may delete the object,
// and callers must not touch it afterwards.
void CWnd::PostNcDestroy()
{
}

const MessageMap* CWnd::GetMessageMap() const
{
    return GetThisMessageMap();
}

// The end of every walk: no base, and a table holding only the closing entry. Both are static
// because callers keep the pointers.
const MessageMap* CWnd::GetThisMessageMap()
{
    static const MessageMapEntry entries[] = {{0, 0, 0, 0, nullptr, nullptr}};
    static const MessageMap map = {nullptr, entries};
    return &map;
}

// Hands on the message being delivered with its original parameters, so changing a handler's
// arguments before calling the base version has no effect.
LRESULT CWnd::Default()
{
    const MSG* msg = CurrentDelivery();
    // Outside a delivery, or during one for another window, there is no message to pass on and the
    // result is 0.
    if (!msg || msg->hwnd != m_hWnd)
        return 0;
    return DefWindowProc(msg->message, msg->wParam, msg->lParam);
}

// The handlers from here on ignore their unpacked arguments and let Default use the raw message.
// Those with a result narrow the LRESULT to their own type. For WM_CREATE a result of -1 makes
// CreateEx give the window up.
int CWnd::OnCreate(LPCREATESTRUCT) { return int(Default()); }
void CWnd::OnDestroy() { Default(); }
void CWnd::OnNcDestroy() { Default(); }
void CWnd::OnClose() { Default(); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnPaint() { Default(); }
BOOL CWnd::OnEraseBkgnd(CDC*) { return BOOL(Default()); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnRButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnMButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnMButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnShowWindow(BOOL, UINT) { Default(); }
void CWnd::OnActivate(UINT, CWnd*, BOOL) { Default(); }
void CWnd::OnMButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnMove(int, int) { Default(); }
void CWnd::OnSysKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysKeyUp(UINT, UINT, UINT) { Default(); }
LRESULT CWnd::OnNcHitTest(CPoint) { return Default(); }
void CWnd::OnNcPaint() { Default(); }
BOOL CWnd::OnNcActivate(BOOL) { return BOOL(Default()); }
void CWnd::OnNcLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnNcLButtonDblClk(UINT, CPoint) { Default(); }
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) { return BOOL(Default()); }
int CWnd::OnMouseActivate(CWnd*, UINT, UINT) { return int(Default()); }
void CWnd::OnActivateApp(BOOL, DWORD) { Default(); }
void CWnd::OnCaptureChanged(CWnd*) { Default(); }
void CWnd::OnCancelMode() { Default(); }
void CWnd::OnGetMinMaxInfo(MINMAXINFO*) { Default(); }
void CWnd::OnVScroll(UINT, UINT, CScrollBar*) { Default(); }
void CWnd::OnHScroll(UINT, UINT, CScrollBar*) { Default(); }
void CWnd::OnSysCommand(UINT, LPARAM) { Default(); }
void CWnd::OnMDIActivate(BOOL, CWnd*, CWnd*) { Default(); }
void CWnd::OnChildActivate() { Default(); }
void CWnd::OnParentNotify(UINT, LPARAM) { Default(); }
BOOL CWnd::OnMouseWheel(UINT, short, CPoint) { return BOOL(Default()); }
BOOL CWnd::OnQueryNewPalette() { return BOOL(Default()); }

// These look the resulting handle up with FromHandle, so null can mean no window, one that has
// gone, or one whose object has gone.
CWnd* CWnd::SetActiveWindow() { return FromHandle(::SetActiveWindow(m_hWnd)); }
CWnd* CWnd::GetActiveWindow() { return FromHandle(::GetActiveWindow()); }
CWnd* CWnd::GetForegroundWindow() { return FromHandle(::GetForegroundWindow()); }
BOOL CWnd::SetForegroundWindow() { return ::SetForegroundWindow(m_hWnd); }
void CWnd::BringWindowToTop() { ::BringWindowToTop(m_hWnd); }
CWnd* CWnd::SetCapture() { return FromHandle(::SetCapture(m_hWnd)); }
CWnd* CWnd::GetCapture() { return FromHandle(::GetCapture()); }
CWnd* CWnd::GetTopLevelParent() const { return FromHandle(TopLevelWindow(m_hWnd)); }
CWnd* CWnd::GetWindow(UINT relation) const { return FromHandle(::GetWindow(m_hWnd, relation)); }
CWnd* CWnd::ChildWindowFromPoint(POINT client, UINT flags) const { return FromHandle(::ChildWindowFromPointEx(m_hWnd, client, flags)); }
CWnd* CWnd::WindowFromPoint(POINT screen) { return FromHandle(::WindowFromPoint(screen)); }

// TRUE only when the style differs afterwards: adding a bit that is already set gives FALSE, as
// does a window that has gone.
BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT swpFlags)
{
    const DWORD before = GetStyle();
    if (!ModifyWindowStyle(m_hWnd, remove, add))
        return FALSE;
    // The added flags keep size, place, z-order and activation as they are, so the zeros are
    // ignored and only the caller's flags act.
    if (swpFlags)
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, swpFlags | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return before != GetStyle();
}

BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT swpFlags)
{
    const DWORD before = GetExStyle();
    // The last argument selects the extended style bits; the rest works as in ModifyStyle.
    if (!ModifyWindowStyle(m_hWnd, remove, add, true))
        return FALSE;
    if (swpFlags)
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, swpFlags | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return before != GetExStyle();
}

HICON CWnd::SetIcon(HICON icon, BOOL big)
{
    // Sent as a message, so the window's own handlers can see or replace the icon.
    return reinterpret_cast<HICON>(::SendMessage(m_hWnd, WM_SETICON, big ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(icon)));
}

HICON CWnd::GetIcon(BOOL big) const
{
    return reinterpret_cast<HICON>(::SendMessage(m_hWnd, WM_GETICON, big ? ICON_BIG : ICON_SMALL, 0));
}

BOOL CWnd::SetScrollInfo(int bar, SCROLLINFO* info, BOOL redraw)
{
    // The result of the global call is dropped, so the window is checked here to tell failure from
    // success.
    if (!info || !::IsWindow(m_hWnd))
        return FALSE;
    ::SetScrollInfo(m_hWnd, bar, info, redraw);
    return TRUE;
}

BOOL CWnd::GetScrollInfo(int bar, SCROLLINFO* info, UINT mask)
{
    if (!info)
        return FALSE;
    // Overwrites whatever mask the caller left in the structure.
    info->fMask = mask;
    return ::GetScrollInfo(m_hWnd, bar, info);
}

int CWnd::SetScrollPos(int bar, int pos, BOOL redraw) { return ::SetScrollPos(m_hWnd, bar, pos, redraw); }
int CWnd::GetScrollPos(int bar) const { return ::GetScrollPos(m_hWnd, bar); }
void CWnd::SetScrollRange(int bar, int min, int max, BOOL redraw) { ::SetScrollRange(m_hWnd, bar, min, max, redraw); }
void CWnd::GetScrollRange(int bar, int* min, int* max) const { ::GetScrollRange(m_hWnd, bar, min, max); }
void CWnd::ShowScrollBar(UINT bar, BOOL show) { ::ShowScrollBar(m_hWnd, int(bar), show); }

int CWnd::GetScrollLimit(int bar)
{
    // Only the range and page are asked for, as the limit depends on nothing else passed on below.
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE, 0, 0, 0, 0, 0};
    if (!::GetScrollInfo(m_hWnd, bar, &info))
        return 0;
    // A temporary state, so that ScrollLimit can be used here without touching the window's
    // record.
    ScrollBarState state;
    state.min = info.nMin;
    state.max = info.nMax;
    state.page = int(info.nPage);
    return ScrollLimit(state);
}

int CWnd::GetUpdateRgn(CRgn* region, BOOL erase)
{
    // Without a region there is nowhere to copy to, which counts as an error, not as an empty
    // area.
    return region ? ::GetUpdateRgn(m_hWnd, *region, erase) : ERROR;
}

CDC* CWnd::GetDC() { return CDC::FromHandle(::GetDC(m_hWnd)); }
CDC* CWnd::GetWindowDC() { return CDC::FromHandle(::GetWindowDC(m_hWnd)); }
// The handle is read from the object, so dc must still exist here. Null releases nothing and
// returns 0.
int CWnd::ReleaseDC(CDC* dc) { return dc ? ::ReleaseDC(m_hWnd, dc->m_hDC) : 0; }
