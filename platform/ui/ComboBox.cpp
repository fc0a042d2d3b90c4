/*
 * Fetches an item's text by asking for its length first; an index without an item gives empty
 * text.
 */
#include "ui/ComboBox.h"

void CComboBox::GetLBText(int index, CString& text) const
{
    const int length = GetLBTextLen(index);
    if (length < 0) {
        text.Empty();
        return;
    }
    char* buffer = text.GetBuffer(length);
    ::SendMessage(m_hWnd, CB_GETLBTEXT, WPARAM(index), reinterpret_cast<LPARAM>(buffer));
    text.ReleaseBuffer(length);
}
