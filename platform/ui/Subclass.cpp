/*
 * Moves a living window from one C++ object to another, or to none. SubclassWindow changes the
 * record's object pointer and both m_hWnd fields under the window table's lock, so the table and
 * the objects agree; Retire deals with the old object after the lock is released. SubclassDlgItem
 * takes the same path.
 */
#include "ui/Subclass.h"

#include "ui/ControlWnd.h"
#include "ui/Dialog.h"
#include "ui/WindowTable.h"
#include "ui/Wnd.h"

#include <memory>
#include <vector>

namespace {

// Objects a dialog made whose window went to another object while a message to them was
// still being handled; they go at the next chance.
thread_local std::vector<std::unique_ptr<CWnd>> t_retired;

void Retire(CWnd* old, bool inUse)
{
    auto* control = dynamic_cast<CControlWnd*>(old);
    // Objects without m_autoDelete belong to someone else and only lose their window.
    if (!control || !control->m_autoDelete)
        return;
    if (inUse)
        t_retired.emplace_back(old);
    else
        delete old;
}

}  // namespace

BOOL SubclassWindow(CWnd& object, HWND hwnd)
{
    if (object.m_hWnd || !hwnd)
        return FALSE;
    CWnd* old = nullptr;
    bool inUse = false;
    {
        WindowTable& table = WindowTable::Get();
        std::lock_guard lock(table.mutex);
        WindowRecord* rec = table.FindLive(hwnd);
        if (!rec || rec->state != WindowState::Alive)
            return FALSE;
        old = rec->wnd;
        if (old == &object)
            return FALSE;
        // Above zero, a message for this window is still being handled, perhaps in a method of the
        // old object, so deleting it at once would pull it from under that method.
        inUse = rec->deliveries > 0;
        rec->wnd = &object;
        object.m_hWnd = hwnd;
        if (old)
            old->m_hWnd = nullptr;
    }
    if (!inUse)
        t_retired.clear();
    Retire(old, inUse);
    return TRUE;
}

BOOL SubclassDlgItem(CWnd& object, UINT id, CWnd* parent)
{
    return parent ? SubclassWindow(object, GetDlgItem(parent->m_hWnd, int(id))) : FALSE;
}

HWND UnsubclassWindow(CWnd& object)
{
    const HWND hwnd = object.m_hWnd;
    if (!hwnd)
        return nullptr;
    WindowTable& table = WindowTable::Get();
    std::lock_guard lock(table.mutex);
    if (WindowRecord* rec = table.FindLive(hwnd); rec && rec->wnd == &object)
        rec->wnd = nullptr;
    object.m_hWnd = nullptr;
    return hwnd;
}
