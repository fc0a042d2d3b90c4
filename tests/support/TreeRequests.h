// How many requests anywhere in a notification tree deliver to a window.
#pragma once

#include "irc/IRCNotifyList.h"
#include "irc/IRCNotifyRequest.h"

inline int RequestsOf(const IRCNotifyList& node, HWND window)
{
    int n = 0;
    for (int i = 0; i < node.GetRequestCount(); ++i)
        n += node.GetRequest(i).m_target == window;
    for (int i = 0; i < node.GetChildCount(); ++i)
        n += RequestsOf(*node.GetChild(i), window);
    return n;
}
