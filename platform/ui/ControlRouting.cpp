/*
 * Both routines walk the window's own message map first and then each base map, and stop at the
 * first entry that fits. The marker's address separates notification entries from plain commands,
 * so one table can hold both. A handler that ran ends the search, even if a base class has an
 * entry for the same id.
 */
#include "ui/ControlMessageMap.h"

#include "ui/Menu.h"
#include "ui/Wnd.h"

const UINT ControlMapDetail::kNotifyMarker = 0;

CMenu* ControlMapDetail::MenuFromHandle(WPARAM handle)
{
    return CMenu::FromHandle(reinterpret_cast<HMENU>(handle));
}

namespace {

bool IsNotifyEntry(const MessageMapEntry& e)
{
    // The test is on the address, not on the value 0 stored there, so a registered-message entry
    // is not mistaken for a notification.
    return e.registered == &ControlMapDetail::kNotifyMarker;
}

}  // namespace

BOOL RouteControlCommand(CWnd* wnd, WPARAM wParam, LPARAM lParam)
{
    if (!wnd)
        return FALSE;
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    // Without a control handle the command comes from a menu (0) or an accelerator (1).
    const bool plainCommand = code == 0 || (code == 1 && lParam == 0);
    for (const MessageMap* map = wnd->GetMessageMap(); map; map = map->base ? map->base() : nullptr) {
        for (const MessageMapEntry* e = map->entries; e->thunk; ++e) {
            if (e->message != WM_COMMAND || id < e->idFirst || id > e->idLast)
                continue;
            // A click (code 0, with a control handle) reaches an ON_COMMAND entry; code 1 does so
            // only without a handle, as an accelerator.
            const bool match = IsNotifyEntry(*e) ? (lParam != 0 && e->code == code) : (!e->registered && plainCommand);
            if (match) {
                e->thunk(wnd, id, code);
                return TRUE;
            }
        }
    }
    return FALSE;
}

BOOL RouteNotify(CWnd* wnd, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    NMHDR* header = reinterpret_cast<NMHDR*>(lParam);
    if (!wnd || !header)
        return FALSE;
    const UINT id = UINT(header->idFrom);
    for (const MessageMap* map = wnd->GetMessageMap(); map; map = map->base ? map->base() : nullptr) {
        for (const MessageMapEntry* e = map->entries; e->thunk; ++e) {
            if (e->message == WM_NOTIFY && IsNotifyEntry(*e) && e->code == header->code && id >= e->idFirst &&
                id <= e->idLast) {
                LRESULT local = 0;
                // The arguments live on this stack frame, so a handler must not keep the result
                // pointer.
                ControlMapDetail::NotifyArgs args{header, result ? result : &local};
                e->thunk(wnd, id, reinterpret_cast<LPARAM>(&args));
                return TRUE;
            }
        }
    }
    (void)wParam;
    return FALSE;
}
