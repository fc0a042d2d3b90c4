#include "windows/ReturnEdit.h"

#include "ui/ControlMessageMap.h"

BEGIN_MESSAGE_MAP(CReturnEdit, CEdit)
    ON_WM_CHAR()
END_MESSAGE_MAP()

void CReturnEdit::OnChar(UINT ch, UINT repeat, UINT flags)
{
    if (ch != '\r') {
        CEdit::OnChar(ch, repeat, flags);
        return;
    }
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_CHAR, '\r', MAKELPARAM(repeat, flags));
}
