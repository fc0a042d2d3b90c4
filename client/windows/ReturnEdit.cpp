#include "windows/ReturnEdit.h"

#include "ui/ControlMessageMap.h"
#include "ui/DialogMessages.h"
#include "ui/Keyboard.h"

BEGIN_MESSAGE_MAP(CReturnEdit, CEdit)
    ON_WM_CHAR()
    ON_MESSAGE(WM_GETDLGCODE, OnGetDlgCode)
END_MESSAGE_MAP()

LRESULT CReturnEdit::OnGetDlgCode(WPARAM key, LPARAM message)
{
    // Enter is the edit's own: the dialog around it must not take it for its default button
    // before the character reaches OnChar.
    const auto* msg = reinterpret_cast<const MSG*>(message);
    const LRESULT code = Default();
    return msg && key == VK_RETURN && (msg->message == WM_KEYDOWN || msg->message == WM_CHAR) ? code | DLGC_WANTALLKEYS
                                                                                               : code;
}

void CReturnEdit::OnChar(UINT ch, UINT repeat, UINT flags)
{
    if (ch != '\r') {
        CEdit::OnChar(ch, repeat, flags);
        return;
    }
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_CHAR, '\r', MAKELPARAM(repeat, flags));
}
