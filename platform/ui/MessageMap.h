// Message maps: each window class lists the messages it handles in a static table, and the
// lookup walks the class's table, then its base class's, and so on; what no table handles goes
// to DefWindowProc. An entry holds a small function that unpacks the message parameters for
// the handler's signature and calls the member function.
//
//     class CMainFrame : public CWnd { ... DECLARE_MESSAGE_MAP() };
//     BEGIN_MESSAGE_MAP(CMainFrame, CWnd)
//         ON_WM_CREATE()
//         ON_MESSAGE(UM_IrcNotify, OnIrcNotify)
//         ON_COMMAND(ID_HELP, OnHelp)
//     END_MESSAGE_MAP()
#pragma once

#include "ui/Messages.h"
#include "ui/Point.h"

// The templates below only pass pointers to these types along, so declarations are enough here. A
// source file that expands a map needs the full handler class, because the static_cast in Target
// must see that it derives from CWnd.
class CWnd;
class CDC;
class CScrollBar;
struct MINMAXINFO;

using MessageThunk = LRESULT (*)(CWnd* wnd, WPARAM wParam, LPARAM lParam);

// The macros below fill this by position, so a change to the field order has to be made in each of
// them too.
struct MessageMapEntry {
    UINT message;          // WM_COMMAND for command entries
    UINT code;             // command entries: the notification code
    // Both ends belong to the range; a single command has idFirst equal to idLast.
    UINT idFirst;          // command entries: the range of command ids
    UINT idLast;
    // A pointer because the table is built once, possibly before the variable has its number; such
    // entries keep message at 0.
    const UINT* registered;  // ON_REGISTERED_MESSAGE: the variable holding the message number
    MessageThunk thunk;    // command entries get the id as wParam and the code as lParam
};

struct MessageMap {
    // A function rather than the address of a map, so a base map is built when first asked for and
    // no order of static initialisation matters.
    const MessageMap* (*base)();
    // The thunk is the end mark because registered entries also have message 0.
    const MessageMapEntry* entries;  // ends with an entry whose thunk is null
};

namespace MessageMapDetail {

// Left undefined, so anything but a matching member function pointer fails to compile.
template <typename>
struct Member;
// Matches plain member functions only: a const handler has another type and is rejected.
template <typename R, typename C, typename... A>
struct Member<R (C::*)(A...)> {
    using Class = C;
};
// The class that declares the handler. When ThisClass only inherits it, this is the base, since
// &Derived::fn then has the base's member type.
template <auto F>
using ClassOf = typename Member<decltype(F)>::Class;
// The cast is not checked at run time: a map may only be applied to an object of the class it was
// written for, or of one derived from it.
template <auto F>
ClassOf<F>* Target(CWnd* wnd) { return static_cast<ClassOf<F>*>(wnd); }

CWnd* WndFromHandle(HWND hwnd);
HWND HandleOf(const CWnd* wnd);

template <auto F> LRESULT Void(CWnd* w, WPARAM, LPARAM) { (Target<F>(w)->*F)(); return 0; }
template <auto F> LRESULT Create(CWnd* w, WPARAM, LPARAM lp) { return (Target<F>(w)->*F)(reinterpret_cast<LPCREATESTRUCT>(lp)); }
template <auto F> LRESULT Timer(CWnd* w, WPARAM wp, LPARAM) { (Target<F>(w)->*F)(UINT_PTR(wp)); return 0; }
// The words stay unsigned, as a size cannot be negative: lParam 0x02580320 gives width 800 and
// height 600.
template <auto F> LRESULT Size(CWnd* w, WPARAM wp, LPARAM lp) { (Target<F>(w)->*F)(UINT(wp), int(LOWORD(lp)), int(HIWORD(lp))); return 0; }
// WM_ERASEBKGND carries the device context object in wParam.
template <auto F> LRESULT EraseBkgnd(CWnd* w, WPARAM wp, LPARAM) { return (Target<F>(w)->*F)(reinterpret_cast<CDC*>(wp)); }
template <auto F> LRESULT Focus(CWnd* w, WPARAM wp, LPARAM) { (Target<F>(w)->*F)(WndFromHandle(reinterpret_cast<HWND>(wp))); return 0; }
template <auto F> LRESULT Key(CWnd* w, WPARAM wp, LPARAM lp) { (Target<F>(w)->*F)(UINT(wp), UINT(LOWORD(lp)), UINT(HIWORD(lp))); return 0; }
template <auto F> LRESULT Mouse(CWnd* w, WPARAM wp, LPARAM lp) { (Target<F>(w)->*F)(UINT(wp), CPoint::FromLParam(lp)); return 0; }
template <auto F> LRESULT ShowWindow(CWnd* w, WPARAM wp, LPARAM lp) { (Target<F>(w)->*F)(BOOL(wp), UINT(lp)); return 0; }
// The handler's order differs from the message's: wParam 0x00010002 gives state 2 (WA_CLICKACTIVE)
// first, then comes the window from lParam, then 1 for minimised.
template <auto F> LRESULT Activate(CWnd* w, WPARAM wp, LPARAM lp) { (Target<F>(w)->*F)(UINT(LOWORD(wp)), WndFromHandle(reinterpret_cast<HWND>(lp)), BOOL(HIWORD(wp))); return 0; }
template <auto F> LRESULT Message(CWnd* w, WPARAM wp, LPARAM lp) { return (Target<F>(w)->*F)(wp, lp); }
template <auto F> LRESULT Bool(CWnd* w, WPARAM, LPARAM) { return (Target<F>(w)->*F)(); }
template <auto F> LRESULT Point(CWnd* w, WPARAM, LPARAM lp) { return LRESULT((Target<F>(w)->*F)(CPoint::FromLParam(lp))); }
// The short keeps the sign of the hit code: 0xFFFE becomes -2 and then UINT(HTERROR), where a bare
// LOWORD would give 65534 and match no HT value.
template <auto F> LRESULT SetCursor(CWnd* w, WPARAM wp, LPARAM lp) { return (Target<F>(w)->*F)(WndFromHandle(reinterpret_cast<HWND>(wp)), UINT(short(LOWORD(lp))), UINT(HIWORD(lp))); }
template <auto F> LRESULT MouseActivate(CWnd* w, WPARAM wp, LPARAM lp) { return (Target<F>(w)->*F)(WndFromHandle(reinterpret_cast<HWND>(wp)), UINT(short(LOWORD(lp))), UINT(HIWORD(lp))); }
// Compares with 0 instead of casting, since a BOOL narrower than WPARAM would lose bits set only
// in the upper part.
template <auto F> LRESULT NcActivate(CWnd* w, WPARAM wp, LPARAM) { return (Target<F>(w)->*F)(BOOL(wp != 0)); }
template <auto F> LRESULT ActivateApp(CWnd* w, WPARAM wp, LPARAM lp) { (Target<F>(w)->*F)(BOOL(wp != 0), DWORD(lp)); return 0; }
template <auto F> LRESULT Wnd(CWnd* w, WPARAM, LPARAM lp) { (Target<F>(w)->*F)(WndFromHandle(reinterpret_cast<HWND>(lp))); return 0; }
// The handler answers by changing the structure in place; 0 is returned whatever it does.
template <auto F> LRESULT MinMax(CWnd* w, WPARAM, LPARAM lp) { (Target<F>(w)->*F)(reinterpret_cast<MINMAXINFO*>(lp)); return 0; }
// The bar is null for a window's own scroll bars; a scroll-bar control is a CWnd subclass
// that adds no base of its own, so the window object is the control object.
template <auto F> LRESULT Scroll(CWnd* w, WPARAM wp, LPARAM lp) { (Target<F>(w)->*F)(UINT(LOWORD(wp)), UINT(HIWORD(wp)), reinterpret_cast<CScrollBar*>(WndFromHandle(reinterpret_cast<HWND>(lp)))); return 0; }
// wParam arrives whole, so a handler must mask off the low four bits before comparing: 0xF012 &
// 0xFFF0 is SC_MOVE.
template <auto F> LRESULT SysCommand(CWnd* w, WPARAM wp, LPARAM lp) { (Target<F>(w)->*F)(UINT(wp), lp); return 0; }
// WM_MDIACTIVATE comes to both children: wParam the one losing, lParam the one gaining.
template <auto F> LRESULT MdiActivate(CWnd* w, WPARAM wp, LPARAM lp) { HWND gaining = reinterpret_cast<HWND>(lp); (Target<F>(w)->*F)(BOOL(gaining == HandleOf(w)), WndFromHandle(gaining), WndFromHandle(reinterpret_cast<HWND>(wp))); return 0; }
template <auto F> LRESULT ParentNotify(CWnd* w, WPARAM wp, LPARAM lp) { (Target<F>(w)->*F)(UINT(wp), lp); return 0; }
// The distance is signed: a high word of 0xFF88 becomes -120, one notch of WHEEL_DELTA towards the
// user.
template <auto F> LRESULT Wheel(CWnd* w, WPARAM wp, LPARAM lp) { return (Target<F>(w)->*F)(UINT(LOWORD(wp)), short(HIWORD(wp)), CPoint::FromLParam(lp)); }
// Signed, unlike Size, since a position can lie left of or above the origin: 0xFFF6 becomes -10.
template <auto F> LRESULT Move(CWnd* w, WPARAM, LPARAM lp) { (Target<F>(w)->*F)(int(short(LOWORD(lp))), int(short(HIWORD(lp)))); return 0; }
// wParam is a hit-test code here, not the MK_ flags that Mouse passes.
template <auto F> LRESULT NcMouse(CWnd* w, WPARAM wp, LPARAM lp) { (Target<F>(w)->*F)(UINT(wp), CPoint::FromLParam(lp)); return 0; }
template <auto F> LRESULT CommandId(CWnd* w, WPARAM wp, LPARAM) { (Target<F>(w)->*F)(UINT(wp)); return 0; }

}  // namespace MessageMapDetail

// Leaves the class in a protected section, so members declared after it need their own access
// label. The override needs a base class with a virtual GetMessageMap.
#define DECLARE_MESSAGE_MAP()                          \
protected:                                             \
    static const MessageMap* GetThisMessageMap();      \
    const MessageMap* GetMessageMap() const override;

// Opens a function body and a table that END_MESSAGE_MAP closes, so only entry macros may stand
// between the two. baseClass should be the direct base: naming one further up leaves the handlers
// of the classes between out of the walk. The statics are built on the first call.
#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                    \
    const MessageMap* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
    const MessageMap* theClass::GetThisMessageMap()                               \
    {                                                                             \
        [[maybe_unused]] typedef theClass ThisClass;                              \
        typedef baseClass TheBaseClass;                                           \
        static const MessageMapEntry entries[] = {

// The last entry's null thunk ends the table. Taking the address of the base's function compiles
// only if the base declares or inherits a map.
#define END_MESSAGE_MAP()                                                   \
            {0, 0, 0, 0, nullptr, nullptr}};                                \
        static const MessageMap map = {&TheBaseClass::GetThisMessageMap, entries}; \
        return &map;                                                        \
    }

// Naming the handler as a template argument gives each handler its own thunk, and one whose
// parameters do not fit fails to compile. The trailing comma lets entries follow one another.
#define ON_MESSAGE_ENTRY_(msg, kind, fn) {msg, 0, 0, 0, nullptr, &MessageMapDetail::kind<&ThisClass::fn>},

// The handler names in this group are fixed: a class that lists one of these entries must have a
// member of exactly that name.
#define ON_WM_CREATE() ON_MESSAGE_ENTRY_(WM_CREATE, Create, OnCreate)
#define ON_WM_DESTROY() ON_MESSAGE_ENTRY_(WM_DESTROY, Void, OnDestroy)
#define ON_WM_NCDESTROY() ON_MESSAGE_ENTRY_(WM_NCDESTROY, Void, OnNcDestroy)
#define ON_WM_CLOSE() ON_MESSAGE_ENTRY_(WM_CLOSE, Void, OnClose)
#define ON_WM_TIMER() ON_MESSAGE_ENTRY_(WM_TIMER, Timer, OnTimer)
#define ON_WM_SIZE() ON_MESSAGE_ENTRY_(WM_SIZE, Size, OnSize)
#define ON_WM_PAINT() ON_MESSAGE_ENTRY_(WM_PAINT, Void, OnPaint)
#define ON_WM_ERASEBKGND() ON_MESSAGE_ENTRY_(WM_ERASEBKGND, EraseBkgnd, OnEraseBkgnd)
#define ON_WM_SETFOCUS() ON_MESSAGE_ENTRY_(WM_SETFOCUS, Focus, OnSetFocus)
#define ON_WM_KILLFOCUS() ON_MESSAGE_ENTRY_(WM_KILLFOCUS, Focus, OnKillFocus)
#define ON_WM_KEYDOWN() ON_MESSAGE_ENTRY_(WM_KEYDOWN, Key, OnKeyDown)
#define ON_WM_KEYUP() ON_MESSAGE_ENTRY_(WM_KEYUP, Key, OnKeyUp)
// Shares the Key thunk, but the first argument is a character code here, not a virtual key.
#define ON_WM_CHAR() ON_MESSAGE_ENTRY_(WM_CHAR, Key, OnChar)
#define ON_WM_MOUSEMOVE() ON_MESSAGE_ENTRY_(WM_MOUSEMOVE, Mouse, OnMouseMove)
#define ON_WM_LBUTTONDOWN() ON_MESSAGE_ENTRY_(WM_LBUTTONDOWN, Mouse, OnLButtonDown)
#define ON_WM_LBUTTONUP() ON_MESSAGE_ENTRY_(WM_LBUTTONUP, Mouse, OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() ON_MESSAGE_ENTRY_(WM_LBUTTONDBLCLK, Mouse, OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() ON_MESSAGE_ENTRY_(WM_RBUTTONDOWN, Mouse, OnRButtonDown)
#define ON_WM_RBUTTONUP() ON_MESSAGE_ENTRY_(WM_RBUTTONUP, Mouse, OnRButtonUp)
#define ON_WM_RBUTTONDBLCLK() ON_MESSAGE_ENTRY_(WM_RBUTTONDBLCLK, Mouse, OnRButtonDblClk)
#define ON_WM_MBUTTONDOWN() ON_MESSAGE_ENTRY_(WM_MBUTTONDOWN, Mouse, OnMButtonDown)
#define ON_WM_MBUTTONUP() ON_MESSAGE_ENTRY_(WM_MBUTTONUP, Mouse, OnMButtonUp)
#define ON_WM_SHOWWINDOW() ON_MESSAGE_ENTRY_(WM_SHOWWINDOW, ShowWindow, OnShowWindow)
#define ON_WM_ACTIVATE() ON_MESSAGE_ENTRY_(WM_ACTIVATE, Activate, OnActivate)
#define ON_WM_MBUTTONDBLCLK() ON_MESSAGE_ENTRY_(WM_MBUTTONDBLCLK, Mouse, OnMButtonDblClk)
#define ON_WM_MOVE() ON_MESSAGE_ENTRY_(WM_MOVE, Move, OnMove)
#define ON_WM_SYSKEYDOWN() ON_MESSAGE_ENTRY_(WM_SYSKEYDOWN, Key, OnSysKeyDown)
#define ON_WM_SYSKEYUP() ON_MESSAGE_ENTRY_(WM_SYSKEYUP, Key, OnSysKeyUp)
#define ON_WM_NCHITTEST() ON_MESSAGE_ENTRY_(WM_NCHITTEST, Point, OnNcHitTest)
#define ON_WM_NCPAINT() ON_MESSAGE_ENTRY_(WM_NCPAINT, Void, OnNcPaint)
#define ON_WM_NCACTIVATE() ON_MESSAGE_ENTRY_(WM_NCACTIVATE, NcActivate, OnNcActivate)
#define ON_WM_NCLBUTTONDOWN() ON_MESSAGE_ENTRY_(WM_NCLBUTTONDOWN, NcMouse, OnNcLButtonDown)
#define ON_WM_NCLBUTTONDBLCLK() ON_MESSAGE_ENTRY_(WM_NCLBUTTONDBLCLK, NcMouse, OnNcLButtonDblClk)
#define ON_WM_SETCURSOR() ON_MESSAGE_ENTRY_(WM_SETCURSOR, SetCursor, OnSetCursor)
#define ON_WM_MOUSEACTIVATE() ON_MESSAGE_ENTRY_(WM_MOUSEACTIVATE, MouseActivate, OnMouseActivate)
#define ON_WM_ACTIVATEAPP() ON_MESSAGE_ENTRY_(WM_ACTIVATEAPP, ActivateApp, OnActivateApp)
#define ON_WM_CAPTURECHANGED() ON_MESSAGE_ENTRY_(WM_CAPTURECHANGED, Wnd, OnCaptureChanged)
#define ON_WM_CANCELMODE() ON_MESSAGE_ENTRY_(WM_CANCELMODE, Void, OnCancelMode)
#define ON_WM_GETMINMAXINFO() ON_MESSAGE_ENTRY_(WM_GETMINMAXINFO, MinMax, OnGetMinMaxInfo)
// The thunk takes the position from one 16-bit word, so a position above 65535 does not arrive
// whole.
#define ON_WM_VSCROLL() ON_MESSAGE_ENTRY_(WM_VSCROLL, Scroll, OnVScroll)
#define ON_WM_HSCROLL() ON_MESSAGE_ENTRY_(WM_HSCROLL, Scroll, OnHScroll)
#define ON_WM_SYSCOMMAND() ON_MESSAGE_ENTRY_(WM_SYSCOMMAND, SysCommand, OnSysCommand)
#define ON_WM_MDIACTIVATE() ON_MESSAGE_ENTRY_(WM_MDIACTIVATE, MdiActivate, OnMDIActivate)
#define ON_WM_CHILDACTIVATE() ON_MESSAGE_ENTRY_(WM_CHILDACTIVATE, Void, OnChildActivate)
#define ON_WM_PARENTNOTIFY() ON_MESSAGE_ENTRY_(WM_PARENTNOTIFY, ParentNotify, OnParentNotify)
#define ON_WM_MOUSEWHEEL() ON_MESSAGE_ENTRY_(WM_MOUSEWHEEL, Wheel, OnMouseWheel)
#define ON_WM_QUERYNEWPALETTE() ON_MESSAGE_ENTRY_(WM_QUERYNEWPALETTE, Bool, OnQueryNewPalette)

// LRESULT fn(WPARAM, LPARAM)
#define ON_MESSAGE(message, fn) ON_MESSAGE_ENTRY_(message, Message, fn)
// The message number is read from `idVariable` (set from RegisterWindowMessage) at lookup time.
#define ON_REGISTERED_MESSAGE(idVariable, fn) {0, 0, 0, 0, &idVariable, &MessageMapDetail::Message<&ThisClass::fn>},
// void fn(): menu items and accelerators (notification codes 0 and 1).
#define ON_COMMAND(id, fn) {WM_COMMAND, 0, UINT(id), UINT(id), nullptr, &MessageMapDetail::Void<&ThisClass::fn>},
// void fn(UINT id) for every id from first to last.
#define ON_COMMAND_RANGE(first, last, fn) {WM_COMMAND, 0, UINT(first), UINT(last), nullptr, &MessageMapDetail::CommandId<&ThisClass::fn>},
