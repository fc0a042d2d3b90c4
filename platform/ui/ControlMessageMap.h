// Message-map entries for what controls tell their parent: WM_COMMAND notifications by code
// and id (ON_EN_CHANGE, ON_LBN_SELCHANGE ...), WM_NOTIFY by code and id (ON_NOTIFY), owner
// drawing and menus. Notification entries carry a marker so that plain command routing never
// takes them for menu commands; RouteControlCommand and RouteNotify look them up.
#pragma once

#include "ui/DialogMessages.h"
#include "ui/MessageMap.h"

class CMenu;

namespace ControlMapDetail {

// Marks notification entries; its value is 0, so the plain lookup of registered messages
// never matches them.
extern const UINT kNotifyMarker;

struct NotifyArgs {
    NMHDR* header;
    LRESULT* result;
};

template <auto F> LRESULT Notify(CWnd* w, WPARAM, LPARAM lp) { auto* a = reinterpret_cast<NotifyArgs*>(lp); (MessageMapDetail::Target<F>(w)->*F)(a->header, a->result); return 0; }
template <auto F> LRESULT NotifyRange(CWnd* w, WPARAM wp, LPARAM lp) { auto* a = reinterpret_cast<NotifyArgs*>(lp); (MessageMapDetail::Target<F>(w)->*F)(UINT(wp), a->header, a->result); return 0; }
template <auto F> LRESULT DrawItem(CWnd* w, WPARAM wp, LPARAM lp) { (MessageMapDetail::Target<F>(w)->*F)(int(wp), reinterpret_cast<LPDRAWITEMSTRUCT>(lp)); return TRUE; }
template <auto F> LRESULT MeasureItem(CWnd* w, WPARAM wp, LPARAM lp) { (MessageMapDetail::Target<F>(w)->*F)(int(wp), reinterpret_cast<LPMEASUREITEMSTRUCT>(lp)); return TRUE; }
template <auto F> LRESULT GetDlgCode(CWnd* w, WPARAM, LPARAM) { return LRESULT((MessageMapDetail::Target<F>(w)->*F)()); }
template <auto F> LRESULT ContextMenu(CWnd* w, WPARAM wp, LPARAM lp) { (MessageMapDetail::Target<F>(w)->*F)(MessageMapDetail::WndFromHandle(reinterpret_cast<HWND>(wp)), CPoint::FromLParam(lp)); return 0; }
CMenu* MenuFromHandle(WPARAM handle);
template <auto F> LRESULT InitMenuPopup(CWnd* w, WPARAM wp, LPARAM lp) { (MessageMapDetail::Target<F>(w)->*F)(MenuFromHandle(wp), UINT(LOWORD(lp)), BOOL(HIWORD(lp))); return 0; }
template <auto F> LRESULT InitMenu(CWnd* w, WPARAM wp, LPARAM) { (MessageMapDetail::Target<F>(w)->*F)(MenuFromHandle(wp)); return 0; }

}  // namespace ControlMapDetail

// void fn() for notification `code` from control `id`.
#define ON_CONTROL(code, id, fn) {WM_COMMAND, UINT(code), UINT(id), UINT(id), &ControlMapDetail::kNotifyMarker, &MessageMapDetail::Void<&ThisClass::fn>},
// void fn(UINT id) for notification `code` from every control from first to last.
#define ON_CONTROL_RANGE(code, first, last, fn) {WM_COMMAND, UINT(code), UINT(first), UINT(last), &ControlMapDetail::kNotifyMarker, &MessageMapDetail::CommandId<&ThisClass::fn>},
// void fn(NMHDR* header, LRESULT* result) for WM_NOTIFY `code` from control `id`.
#define ON_NOTIFY(code, id, fn) {WM_NOTIFY, UINT(code), UINT(id), UINT(id), &ControlMapDetail::kNotifyMarker, &ControlMapDetail::Notify<&ThisClass::fn>},
// void fn(UINT id, NMHDR* header, LRESULT* result).
#define ON_NOTIFY_RANGE(code, first, last, fn) {WM_NOTIFY, UINT(code), UINT(first), UINT(last), &ControlMapDetail::kNotifyMarker, &ControlMapDetail::NotifyRange<&ThisClass::fn>},

// A click is a command of code 0, like a menu item's.
#define ON_BN_CLICKED(id, fn) ON_COMMAND(id, fn)
#define ON_BN_DOUBLECLICKED(id, fn) ON_CONTROL(BN_DOUBLECLICKED, id, fn)
#define ON_BN_SETFOCUS(id, fn) ON_CONTROL(BN_SETFOCUS, id, fn)
#define ON_BN_KILLFOCUS(id, fn) ON_CONTROL(BN_KILLFOCUS, id, fn)
#define ON_EN_CHANGE(id, fn) ON_CONTROL(EN_CHANGE, id, fn)
#define ON_EN_UPDATE(id, fn) ON_CONTROL(EN_UPDATE, id, fn)
#define ON_EN_SETFOCUS(id, fn) ON_CONTROL(EN_SETFOCUS, id, fn)
#define ON_EN_KILLFOCUS(id, fn) ON_CONTROL(EN_KILLFOCUS, id, fn)
#define ON_EN_MAXTEXT(id, fn) ON_CONTROL(EN_MAXTEXT, id, fn)
#define ON_EN_VSCROLL(id, fn) ON_CONTROL(EN_VSCROLL, id, fn)
#define ON_EN_HSCROLL(id, fn) ON_CONTROL(EN_HSCROLL, id, fn)
#define ON_LBN_SELCHANGE(id, fn) ON_CONTROL(LBN_SELCHANGE, id, fn)
#define ON_LBN_DBLCLK(id, fn) ON_CONTROL(LBN_DBLCLK, id, fn)
#define ON_LBN_SELCANCEL(id, fn) ON_CONTROL(LBN_SELCANCEL, id, fn)
#define ON_LBN_SETFOCUS(id, fn) ON_CONTROL(LBN_SETFOCUS, id, fn)
#define ON_LBN_KILLFOCUS(id, fn) ON_CONTROL(LBN_KILLFOCUS, id, fn)
#define ON_CBN_SELCHANGE(id, fn) ON_CONTROL(CBN_SELCHANGE, id, fn)
#define ON_CBN_DBLCLK(id, fn) ON_CONTROL(CBN_DBLCLK, id, fn)
#define ON_CBN_SETFOCUS(id, fn) ON_CONTROL(CBN_SETFOCUS, id, fn)
#define ON_CBN_KILLFOCUS(id, fn) ON_CONTROL(CBN_KILLFOCUS, id, fn)
#define ON_CBN_EDITCHANGE(id, fn) ON_CONTROL(CBN_EDITCHANGE, id, fn)
#define ON_CBN_EDITUPDATE(id, fn) ON_CONTROL(CBN_EDITUPDATE, id, fn)
#define ON_CBN_DROPDOWN(id, fn) ON_CONTROL(CBN_DROPDOWN, id, fn)
#define ON_CBN_CLOSEUP(id, fn) ON_CONTROL(CBN_CLOSEUP, id, fn)
#define ON_CBN_SELENDOK(id, fn) ON_CONTROL(CBN_SELENDOK, id, fn)
#define ON_CBN_SELENDCANCEL(id, fn) ON_CONTROL(CBN_SELENDCANCEL, id, fn)
#define ON_STN_CLICKED(id, fn) ON_CONTROL(STN_CLICKED, id, fn)
#define ON_STN_DBLCLK(id, fn) ON_CONTROL(STN_DBLCLK, id, fn)

// void OnDrawItem(int id, LPDRAWITEMSTRUCT), void OnMeasureItem(int id, LPMEASUREITEMSTRUCT).
#define ON_WM_DRAWITEM() {WM_DRAWITEM, 0, 0, 0, nullptr, &ControlMapDetail::DrawItem<&ThisClass::OnDrawItem>},
#define ON_WM_MEASUREITEM() {WM_MEASUREITEM, 0, 0, 0, nullptr, &ControlMapDetail::MeasureItem<&ThisClass::OnMeasureItem>},
// UINT OnGetDlgCode().
#define ON_WM_GETDLGCODE() {WM_GETDLGCODE, 0, 0, 0, nullptr, &ControlMapDetail::GetDlgCode<&ThisClass::OnGetDlgCode>},
// void OnContextMenu(CWnd* wnd, CPoint screen).
#define ON_WM_CONTEXTMENU() {WM_CONTEXTMENU, 0, 0, 0, nullptr, &ControlMapDetail::ContextMenu<&ThisClass::OnContextMenu>},
// void OnInitMenuPopup(CMenu* popup, UINT index, BOOL sysMenu), void OnInitMenu(CMenu* menu).
#define ON_WM_INITMENUPOPUP() {WM_INITMENUPOPUP, 0, 0, 0, nullptr, &ControlMapDetail::InitMenuPopup<&ThisClass::OnInitMenuPopup>},
#define ON_WM_INITMENU() {WM_INITMENU, 0, 0, 0, nullptr, &ControlMapDetail::InitMenu<&ThisClass::OnInitMenu>},

// Looks a control's WM_COMMAND notification up in the window's message maps: ON_CONTROL
// entries by code and id, and command entries for clicks (code 0). TRUE when a handler ran.
BOOL RouteControlCommand(CWnd* wnd, WPARAM wParam, LPARAM lParam);
// The same for WM_NOTIFY; the handler's result goes to *result.
BOOL RouteNotify(CWnd* wnd, WPARAM wParam, LPARAM lParam, LRESULT* result);
