#include "ui/MessageBox.h"

#include "base/String.h"
#include "display/Display.h"
#include "ui/MessageBoxDialog.h"
#include "ui/ModalLoop.h"
#include "ui/ModalAutomation.h"
#include "ui/WinApp.h"
#include "ui/Wnd.h"

#include <cstdio>

bool IsMessageBoxAnswer(UINT type, int answer)
{
    switch (type & MB_TYPEMASK) {
    case MB_OK:
        return answer == IDOK;
    case MB_OKCANCEL:
        return answer == IDOK || answer == IDCANCEL;
    case MB_ABORTRETRYIGNORE:
        return answer == IDABORT || answer == IDRETRY || answer == IDIGNORE;
    case MB_YESNOCANCEL:
        return answer == IDYES || answer == IDNO || answer == IDCANCEL;
    case MB_YESNO:
        return answer == IDYES || answer == IDNO;
    case MB_RETRYCANCEL:
        return answer == IDRETRY || answer == IDCANCEL;
    default:
        return false;
    }
}

int MessageBoxEscapeAnswer(UINT type)
{
    switch (type & MB_TYPEMASK) {
    case MB_OK:
        return IDOK;
    case MB_ABORTRETRYIGNORE:
        return IDABORT;
    case MB_YESNO:
        return IDNO;
    default:
        return IDCANCEL;
    }
}

int MessageBox(HWND owner, LPCTSTR text, LPCTSTR caption, UINT type)
{
    if (!text)
        text = "";
    if (!caption)
        caption = "Error";
    // Displays that show windows get a box drawn as a dialog of our own.
    if (ModalBoxesShown())
        return ShowMessageBoxDialog(owner, text, caption, type);
    // A box nobody sees still stands open while the loop has work, as a shown one does: what
    // its nested loop would handle is handled before the answer comes back.
    CModalLoop(owner).RunUntilIdle();
    if (std::optional<int> answer = GetDisplay().AnswerMessageBox(owner, text, caption, type))
        return *answer;
    // A display that draws boxes runs them itself; until then say what was asked.
    fprintf(stderr, "kestrin: %s: %s\n", caption, text);
    return MessageBoxEscapeAnswer(type);
}

int AfxMessageBox(LPCTSTR text, UINT type, UINT)
{
    CWnd* main = AfxGetMainWnd();
    CWinApp* app = AfxGetApp();
    return MessageBox(main ? main->m_hWnd : nullptr, text, app && app->m_pszAppName ? app->m_pszAppName : nullptr, type);
}

int CWnd::MessageBox(LPCTSTR text, LPCTSTR caption, UINT type)
{
    CWinApp* app = AfxGetApp();
    if (!caption && app)
        caption = app->m_pszAppName;
    return ::MessageBox(m_hWnd, text, caption, type);
}

int AfxMessageBox(UINT stringId, UINT type, UINT helpId)
{
    CString text;
    if (!text.LoadString(stringId))
        text.Format("(string %u)", stringId);
    return AfxMessageBox(text, type, helpId == UINT(-1) ? stringId : helpId);
}
