/*
 * Finds the pane by its run-time type among direct children only, in z-order; a window without a
 * handle gives null.
 */
#include "commands/WindowPane.h"

#include "ui/Wnd.h"
#include "windows/OutputWnd.h"

COutputWnd* OutputPaneOf(CWnd* window)
{
    if (!window || !window->GetSafeHwnd())
        return nullptr;
    for (CWnd* child = window->GetWindow(GW_CHILD); child; child = child->GetWindow(GW_HWNDNEXT)) {
        if (auto* pane = dynamic_cast<COutputWnd*>(child))
            return pane;
    }
    return nullptr;
}
