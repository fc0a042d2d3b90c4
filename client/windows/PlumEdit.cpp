#include "windows/PlumEdit.h"

#include "ui/ControlMessageMap.h"
#include "ui/DialogMessages.h"
#include "ui/Keyboard.h"
#include "windows/PlumEditKeys.h"

BEGIN_MESSAGE_MAP(CPlumEdit, CEdit)
    ON_WM_CHAR()
    ON_WM_GETDLGCODE()
END_MESSAGE_MAP()

UINT CPlumEdit::OnGetDlgCode()
{
    // Tab is the underline key here, also in a dialog; Shift+Tab still leaves the edit.
    UINT code = UINT(Default());
    if (GetKeyState(VK_SHIFT) >= 0)
        code |= DLGC_WANTTAB;
    return code;
}

CString CPlumEdit::CurrentLine() const
{
    char buffer[512];
    const int length = GetLine(LineFromChar(-1), buffer, int(sizeof buffer));
    return CString(buffer, length);
}

void CPlumEdit::OnChar(UINT ch, UINT repeat, UINT flags)
{
    // Insertions replace the selection and are no undo step of their own.
    if (const char code = PlumEditKeys::FormattingCode(ch)) {
        const char text[2] = {code, '\0'};
        ReplaceSel(text, FALSE);
        return;
    }
    if (ch == '\r') {
        const int indent = PlumEditKeys::IndentAfterEnter(CurrentLine());
        CEdit::OnChar(ch, repeat, flags);
        if (indent > 0)
            ReplaceSel(CString(' ', indent), FALSE);
        return;
    }
    if (ch == '{' && PlumEditKeys::SpacesBeforeBrace(CurrentLine()) > 0)
        ReplaceSel("  ", FALSE);
    CEdit::OnChar(ch, repeat, flags);
}
