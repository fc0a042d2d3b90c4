#include "schemes/SchemeTarget.h"

#include "windows/BackgroundWindow.h"
#include "windows/ControlBarWnd.h"
#include "windows/PlumWnd.h"

SchemeTarget SchemeTargetOf(const CWnd* window)
{
    if (dynamic_cast<const CBackgroundWindow*>(window))
        return SchemeTarget{SchemeTarget::BuiltIn, "CBackgroundWindow"};
    if (dynamic_cast<const CControlBarWnd*>(window))
        return SchemeTarget{SchemeTarget::BuiltIn, "CControlBarWnd"};
    // Document windows say what they are by their class word.
    if (const auto* document = dynamic_cast<const CPlumWnd*>(window)) {
        const CString word = document->GetClassWord();
        if (word == "CChanWnd")
            return SchemeTarget{SchemeTarget::Channel, document->GetWindowName()};
        if (word == "CMessageWnd" || word == "CDCCChatWnd")
            return SchemeTarget{SchemeTarget::Nick, document->GetWindowName()};
        if (word == "CTextWindow")
            return SchemeTarget{SchemeTarget::BuiltIn, word + ":" + document->GetWindowName()};
        if (!word.IsEmpty())
            return SchemeTarget{SchemeTarget::BuiltIn, word};
    }
    // Windows of other kinds take the scheme that applies to all.
    return SchemeTarget{};
}
