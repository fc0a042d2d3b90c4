/*
 * Wraps a caller's dialog in a document window and fits the window to it. Create stores the
 * arguments before making the window, because OnCreate runs inside that call and reads them.
 */
#include "windows/GenericDlgWindow.h"

#include "gfx/Rect.h"
#include "ui/Cursor.h"
#include "ui/Dialog.h"

BEGIN_MESSAGE_MAP(CGenericDlgWindow, CPlumWnd)
    ON_WM_CREATE()
END_MESSAGE_MAP()

BOOL CGenericDlgWindow::Create(CDialog* dialog, UINT templateId, LPCTSTR title)
{
    m_dialog = dialog;
    m_templateId = templateId;
    m_title = title;
    return CMDIChildWnd::Create(nullptr, title, PLUMWND_FIXED_HIDDEN, rectDefault, nullptr);
}

int CGenericDlgWindow::OnCreate(LPCREATESTRUCT cs)
{
    if (CPlumWnd::OnCreate(cs) == -1)
        return -1;
    SetIcon(::LoadIcon(nullptr, MAKEINTRESOURCE(189)), FALSE);
    SetIcon(::LoadIcon(nullptr, MAKEINTRESOURCE(188)), TRUE);
    // Returning 0 keeps the window even without a dialog; it then simply stays at its default
    // size.
    if (m_dialog == nullptr || !m_dialog->Create(m_templateId, this))
        return 0;
    // The frame keeps its thickness; the client becomes the dialog's size.
    CRect dialog;
    m_dialog->GetWindowRect(&dialog);
    SizeClientTo(dialog.Width(), dialog.Height());
    return 0;
}
