// The nicks the notify window lists, in its order; none while it is closed.
#pragma once

#include "windows/NotifyWindow.h"

#include <string>
#include <vector>

inline std::vector<std::string> NotifyWindowNicks()
{
    std::vector<std::string> nicks;
    if (!g_notifyWindow) return nicks;
    CNotifyList& list = g_notifyWindow->GetList();
    for (int i = 0; i < list.GetCount(); ++i) {
        CString nick;
        list.GetText(i, nick);
        nicks.push_back(nick.str());
    }
    return nicks;
}
