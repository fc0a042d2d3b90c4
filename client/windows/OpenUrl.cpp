/*
 * Hands addresses to the desktop's opener and turns its answer into a BOOL; the network variant
 * filters by scheme first, and a refused address ends in the same box as a failed one.
 */
#include "windows/OpenUrl.h"

#include "ui/MessageBox.h"
#include "ui/ShellExecute.h"
#include "ui/WinApp.h"
#include "ui/Wnd.h"

BOOL OpenUrl(const CString& url)
{
    if (url.IsEmpty())
        return FALSE;
    CWnd* main = AfxGetMainWnd();
    const HINSTANCE result = ShellExecute(main ? main->GetSafeHwnd() : nullptr, "open", url, nullptr, nullptr, 0);
    // ShellExecute returns a number dressed as a handle: up to 32 is an error code, so 33 is the
    // lowest success.
    return reinterpret_cast<INT_PTR>(result) > 32;
}

void OpenNetworkUrl(const CString& url)
{
    const bool known = url.Left(7).CompareNoCase("http://") == 0 || url.Left(8).CompareNoCase("https://") == 0 ||
                       url.Left(6).CompareNoCase("ftp://") == 0;
    if (known && OpenUrl(url))
        return;
    CWnd* main = AfxGetMainWnd();
    MessageBox(main ? main->GetSafeHwnd() : nullptr,
               "There was a problem executing the given URL.\n\nCheck your web browser is set up correctly; you should "
               "be able to type a URL into the Run box (from the Windows Start menu) and have it load.",
               "URL Error", MB_OK | MB_ICONWARNING);
}
