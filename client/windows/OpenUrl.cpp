#include "windows/OpenUrl.h"

#include "ui/ShellExecute.h"
#include "ui/WinApp.h"
#include "ui/Wnd.h"

BOOL OpenUrl(const CString& url)
{
    if (url.IsEmpty())
        return FALSE;
    CWnd* main = AfxGetMainWnd();
    const HINSTANCE result = ShellExecute(main ? main->GetSafeHwnd() : nullptr, "open", url, nullptr, nullptr, 0);
    return reinterpret_cast<INT_PTR>(result) > 32;
}
