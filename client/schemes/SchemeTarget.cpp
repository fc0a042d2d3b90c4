#include "schemes/SchemeTarget.h"

#include "ui/Wnd.h"

SchemeTarget SchemeTargetOf(const CWnd*)
{
    // The chat and built-in windows are not part of the client yet; every
    // window gets the scheme that applies to all.
    return SchemeTarget{};
}
