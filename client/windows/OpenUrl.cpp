#include "windows/OpenUrl.h"

#include "display/Display.h"

BOOL OpenUrl(const CString& url)
{
    if (url.IsEmpty())
        return FALSE;
    // The display opens documents with the desktop's opener, which takes web
    // addresses as well.
    GetDisplay().OpenDocument(url);
    return TRUE;
}
