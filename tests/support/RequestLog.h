// Stands in for the network window where only subscriptions matter: takes each request that is
// added (and frees it, as the real one does) and keeps its event code, and counts removals.
#pragma once

#include "core/GlobalState.h"
#include "core/PrivateMessages.h"
#include "irc/IRCNotifyRequest.h"
#include "ui/Wnd.h"

#include <memory>
#include <vector>

class RequestLog : public CWnd {
public:
    RequestLog()
    {
        CreateEx(0, nullptr, "requests", WS_POPUP, 0, 0, 0, 0, nullptr, 0);
        m_saved = g_state.networkWnd;
        g_state.networkWnd = m_hWnd;
    }
    ~RequestLog() override { g_state.networkWnd = m_saved; }

    std::vector<DWORD> added;  // the event codes, in order
    int removed = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == UM_AddNotifyRequest) {
            const std::unique_ptr<IRCNotifyRequest> request(reinterpret_cast<IRCNotifyRequest*>(wParam));
            added.push_back(request->m_type);
            return LRESULT(added.size());
        }
        if (message == UM_RemoveNotifyRequest) {
            ++removed;
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }

private:
    HWND m_saved = nullptr;
};
