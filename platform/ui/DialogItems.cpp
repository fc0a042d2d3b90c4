/*
 * Turns the items of a dialog template into live child windows. For each item it picks a C++
 * control object by window class, converts the item's rectangle from dialog units to pixels,
 * creates the window and then sends it the font. Items are made in template order, which the
 * dialog manager later reads back as tab order.
 */
#include "ui/DialogItems.h"

#include "ui/Button.h"
#include "ui/ComboBox.h"
#include "ui/DialogTemplate.h"
#include "ui/DialogUnits.h"
#include "ui/Edit.h"
#include "ui/ListBox.h"
#include "ui/ProgressCtrl.h"
#include "ui/ScrollBarCtrl.h"
#include "ui/SliderCtrl.h"
#include "ui/Static.h"
#include "ui/TabCtrl.h"
#include "ui/TreeCtrl.h"

#include <cstdio>
#include <strings.h>

namespace {

// The C++ object a template item's window gets: the control class of its kind.
CControlWnd* NewControlObject(const char* className)
{
    auto is = [&](const char* name) { return className && strcasecmp(className, name) == 0; };
    CControlWnd* object = nullptr;
    if (is("Button"))
        object = new CButton;
    else if (is("Edit"))
        object = new CEdit;
    else if (is("Static"))
        object = new CStatic;
    else if (is("ListBox"))
        object = new CListBox;
    else if (is("ComboBox"))
        object = new CComboBox;
    else if (is("ScrollBar"))
        object = new CScrollBar;
    else if (is("msctls_progress32"))
        object = new CProgressCtrl;
    else if (is("msctls_trackbar32"))
        object = new CSliderCtrl;
    else if (is("SysTabControl32"))
        object = new CTabCtrl;
    else if (is("SysTreeView32"))
        object = new CTreeCtrl;
    else
        object = new CControlWnd(className ? className : "");
    // The caller keeps no pointer to the object, so the flag is set before its window is made.
    object->m_autoDelete = true;
    return object;
}

}  // namespace

BOOL CreateDialogItems(CWnd* parent, const DialogTemplate& t, SIZE base, HFONT font)
{
    const HWND self = parent->m_hWnd;
    for (const DialogItemTemplate& item : t.items) {
        DWORD itemStyle = item.style;
        if (!(itemStyle & WS_CHILD))
            itemStyle |= WS_CHILD | WS_VISIBLE;
        // The right edge is converted from the sum, so neighbours meet: with a base width of 7, an
        // item at x 3, width 3 spans pixels 5 to 10, and one at x 6 starts at 10.
        const RECT r = DialogUnitsToPixels(RECT{item.x, item.y, item.x + item.cx, item.y + item.cy}, base);
        CControlWnd* control = NewControlObject(item.windowClass);
        if (!control->CreateEx(item.exStyle, item.windowClass, item.text ? item.text : "", itemStyle, r, parent, item.id)) {
            fprintf(stderr, "kestrin: dialog control %u (%s) could not be made\n", item.id, item.windowClass ? item.windowClass : "");
            continue;  // a failed creation has let go of the object
        }
        ::SendMessage(control->m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        // Messages sent while a control is made can destroy the parent, so the saved handle is
        // tested before the parent is used again.
        if (!IsWindow(self))
            return FALSE;
    }
    return TRUE;
}
