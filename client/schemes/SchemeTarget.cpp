#include "schemes/SchemeTarget.h"

#include "windows/BackgroundWindow.h"
#include "windows/MOTDWindow.h"

SchemeTarget SchemeTargetOf(const CWnd* window)
{
    if (dynamic_cast<const CBackgroundWindow*>(window))
        return SchemeTarget{SchemeTarget::BuiltIn, "CBackgroundWindow"};
    if (dynamic_cast<const CMOTDWindow*>(window))
        return SchemeTarget{SchemeTarget::BuiltIn, "CMOTDWindow"};
    // Windows of other kinds take the scheme that applies to all.
    return SchemeTarget{};
}
