#include "windows/ReturnEdit.h"

#include "ui/ControlMessageMap.h"
#include "ui/Keyboard.h"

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

LRESULT CReturnEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    const LRESULT result = CEdit::WindowProc(message, wParam, lParam);
    const auto* key = reinterpret_cast<const MSG*>(lParam);
    if (message == WM_GETDLGCODE && key && key->message == WM_KEYDOWN && key->wParam == VK_RETURN)
        return result | DLGC_WANTALLKEYS;
    return result;
}
