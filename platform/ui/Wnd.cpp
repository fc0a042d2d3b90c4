#include "ui/Wnd.h"

#include "display/Display.h"
#include "ui/Delivery.h"
#include "ui/ModalLoop.h"
#include "ui/WindowTable.h"

#include <map>

CWnd* MessageMapDetail::WndFromHandle(HWND hwnd)
{
    return CWnd::FromHandle(hwnd);
}

CWnd::CWnd() = default;

CWnd::~CWnd()
{
    if (m_hWnd && ::IsWindow(m_hWnd))
        ::DestroyWindow(m_hWnd);
    ForgetWindowObject(this);
}

CWnd* CWnd::FromHandle(HWND hwnd)
{
    if (!hwnd)
        return nullptr;
    WindowTable& table = WindowTable::Get();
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
    return CreateEx(exStyle, className, windowName, style, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, parent ? parent->m_hWnd : nullptr, id, createParams);
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, UINT id, LPVOID createParams)
{
    if (m_hWnd)
        return FALSE;
    CREATESTRUCT cs{createParams, id, parent, height, width, y, x, LONG(style), windowName ? windowName : "",
                    className ? className : "", exStyle};
    if (!PreCreateWindow(cs)) {
        PostNcDestroy();
        return FALSE;
    }
    HWND hwnd = AddWindow(this, cs);
    if (!hwnd)
        return FALSE;
    m_hWnd = hwnd;
    if (!(cs.style & WS_CHILD)) {
        RECT screenRect;
        ::GetWindowRect(hwnd, &screenRect);
        GetDisplay().CreateSurface(hwnd, screenRect);
    }
    // From here on the object may delete itself (PostNcDestroy), so only the handle is used.
    if (::SendMessage(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        ::DestroyWindow(hwnd);
        return FALSE;
    }
    if (!::IsWindow(hwnd))
        return FALSE;
    RECT client;
    ::GetClientRect(hwnd, &client);
    ::SendMessage(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
    POINT origin{0, 0};
    ::ClientToScreen(hwnd, &origin);
    if (cs.style & WS_CHILD)
        ::ScreenToClient(cs.hwndParent, &origin);
    ::SendMessage(hwnd, WM_MOVE, 0, MAKELPARAM(origin.x, origin.y));
    if (cs.style & WS_MAXIMIZE)
        ::ShowWindow(hwnd, SW_MAXIMIZE);
    else if (cs.style & WS_MINIMIZE)
        ::ShowWindow(hwnd, SW_MINIMIZE);
    if (cs.style & WS_VISIBLE)
        ::ShowWindow(hwnd, SW_SHOW);
    return ::IsWindow(hwnd);
}

BOOL CWnd::DestroyWindow()
{
    return ::DestroyWindow(m_hWnd);
}

void CWnd::GetWindowText(CString& text) const
{
    const int length = GetWindowTextLength();
    char* buffer = text.GetBuffer(length);
    ::GetWindowText(m_hWnd, buffer, length + 1);
    text.ReleaseBuffer();
}

void CWnd::MoveWindow(LPCRECT rect, BOOL repaint)
{
    ::MoveWindow(m_hWnd, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, repaint);
}

BOOL CWnd::SetWindowPos(const CWnd* insertAfter, int x, int y, int width, int height, UINT flags)
{
    // The special places (HWND_TOP, HWND_BOTTOM ...) arrive as pseudo-pointers.
    return ::SetWindowPos(m_hWnd, reinterpret_cast<HWND>(const_cast<CWnd*>(insertAfter)), x, y, width, height, flags);
}

void CWnd::ClientToScreen(LPRECT rect) const
{
    POINT o{0, 0};
    ::ClientToScreen(m_hWnd, &o);
    *rect = RECT{rect->left + o.x, rect->top + o.y, rect->right + o.x, rect->bottom + o.y};
}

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

int CWnd::RunModalLoop(DWORD)
{
    HWND hwnd = m_hWnd;
    if (!hwnd || t_modalLoops.count(hwnd))
        return -1;
    CModalLoop loop(nullptr);
    t_modalLoops[hwnd] = &loop;
    const int result = loop.Run(hwnd);
    t_modalLoops.erase(hwnd);
    return result;
}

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

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result))
        result = DefWindowProc(message, wParam, lParam);
    return result;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == WM_COMMAND) {
        if (!OnCommand(wParam, lParam))
            return FALSE;
        *result = 1;
        return TRUE;
    }
    for (const MessageMap* map = GetMessageMap(); map; map = map->base ? map->base() : nullptr) {
        for (const MessageMapEntry* e = map->entries; e->thunk; ++e) {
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

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM)
{
    return OnCmdMsg(LOWORD(wParam), HIWORD(wParam));
}

BOOL CWnd::OnCmdMsg(UINT id, int code)
{
    // Menu items come with code 0, accelerators with code 1; both reach ON_COMMAND entries.
    if (code != 0 && code != 1)
        return FALSE;
    for (const MessageMap* map = GetMessageMap(); map; map = map->base ? map->base() : nullptr) {
        for (const MessageMapEntry* e = map->entries; e->thunk; ++e) {
            if (e->message == WM_COMMAND && !e->registered && id >= e->idFirst && id <= e->idLast) {
                e->thunk(this, id, code);
                return TRUE;
            }
        }
    }
    return FALSE;
}

void CWnd::PostNcDestroy()
{
}

const MessageMap* CWnd::GetMessageMap() const
{
    return GetThisMessageMap();
}

const MessageMap* CWnd::GetThisMessageMap()
{
    static const MessageMapEntry entries[] = {{0, 0, 0, 0, nullptr, nullptr}};
    static const MessageMap map = {nullptr, entries};
    return &map;
}

LRESULT CWnd::Default()
{
    const MSG* msg = CurrentDelivery();
    if (!msg || msg->hwnd != m_hWnd)
        return 0;
    return DefWindowProc(msg->message, msg->wParam, msg->lParam);
}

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
