#include "schemes/SchemeTarget.h"

#include "windows/BackgroundWindow.h"

SchemeTarget SchemeTargetOf(const CWnd* window)
{
    if (dynamic_cast<const CBackgroundWindow*>(window))
        return SchemeTarget{SchemeTarget::BuiltIn, "CBackgroundWindow"};
    // Windows of other kinds take the scheme that applies to all.
    return SchemeTarget{};
}
