/*
 * Looks the window up through the switch bar, so every lookup gives null until that bar exists.
 */
#include "commands/ChannelNames.h"

#include "windows/ChanWnd.h"
#include "windows/SwitchBarWnd.h"

CNamesList* ChannelNamesList(const CString& channel)
{
    if (!g_switchBar)
        return nullptr;
    // The cast also turns a window of another class into null.
    auto* window = dynamic_cast<CChanWnd*>(g_switchBar->FindChannelWindow(channel));
    return window ? window->GetNamesList() : nullptr;
}
