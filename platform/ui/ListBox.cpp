/*
 * Reads an item's text into a CString, asking for its length first; an invalid index gives an
 * empty string.
 */
#include "ui/ListBox.h"

void CListBox::GetText(int index, CString& text) const
{
    const int length = GetTextLen(index);
    if (length < 0) {
        text.Empty();
        return;
    }
    char* buffer = text.GetBuffer(length);
    ::SendMessage(m_hWnd, LB_GETTEXT, WPARAM(index), reinterpret_cast<LPARAM>(buffer));
    text.ReleaseBuffer(length);
}
