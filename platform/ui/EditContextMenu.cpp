/*
 * Builds a popup menu whose item ids are the messages that carry out the commands, so that the
 * caller can send the chosen id straight to the edit.
 */
#include "ui/EditContextMenu.h"

#include "ui/Clipboard.h"
#include "ui/Edit.h"
#include "ui/Menu.h"

UINT TrackEditMenu(HWND edit, POINT screen, const EditMenuState& state)
{
    const bool canPaste = !state.readOnly && IsClipboardFormatAvailable(CF_TEXT);
    struct Item {
        UINT command;
        const char* text;
        bool enabled;
    };
    const Item items[] = {
        {WM_UNDO, "&Undo", state.canUndo && !state.readOnly},
        {0, nullptr, false},
        {WM_CUT, "Cu&t", state.selection && !state.readOnly && !state.hidden},
        {WM_COPY, "&Copy", state.selection && !state.hidden},
        {WM_PASTE, "&Paste", canPaste},
        {WM_CLEAR, "&Delete", state.selection && !state.readOnly},
        {0, nullptr, false},
        {EM_SETSEL, "Select &All", !state.everythingSelected},
    };
    CMenu menu;
    if (!menu.CreatePopupMenu())
        return 0;
    for (const Item& item : items) {
        if (!item.text)
            menu.AppendMenu(MF_SEPARATOR);
        else
            menu.AppendMenu(MF_STRING | (item.enabled ? MF_ENABLED : MF_GRAYED), item.command, item.text);
    }
    // TPM_RETURNCMD makes the result the chosen id, or 0 when the menu is dismissed, and
    // TPM_NONOTIFY keeps the menu from notifying the edit as well.
    return UINT(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, screen.x, screen.y, 0, edit, nullptr));
}
