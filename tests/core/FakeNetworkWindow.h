// Stands in for the hidden network window: takes the lines sent with
// UM_SendLine (and frees them, as the real one does) and keeps their text.
// Given the real network window, it hands every other private message on to
// it and notes which ones went, so that deliveries stay real while the sent
// lines are caught.
#pragma once

#include "core/GlobalState.h"
#include "core/PrivateMessages.h"
#include "ui/Wnd.h"

#include <algorithm>
#include <string>
#include <vector>

class FakeNetworkWindow : public CWnd {
public:
    explicit FakeNetworkWindow(HWND forward = nullptr) : m_forward(forward)
    {
        CreateEx(0, nullptr, "Network Subsystem Linkage", WS_POPUP, 0, 0, 0, 0, nullptr, 0);
        m_saved = g_state.networkWnd;
        g_state.networkWnd = m_hWnd;
    }
    ~FakeNetworkWindow() override { g_state.networkWnd = m_saved; }

    int Forwarded(UINT message) const { return int(std::count(forwarded.begin(), forwarded.end(), message)); }

    std::vector<std::string> lines;
    std::vector<UINT> forwarded;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == UM_SendLine) {
            CString* line = reinterpret_cast<CString*>(lParam);
            lines.push_back(line->c_str());
            delete line;
            return 0;
        }
        if (m_forward && message > UM_IrcNotify && message <= UM_ReceivedLine) {
            forwarded.push_back(message);
            return ::SendMessage(m_forward, message, wParam, lParam);
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }

private:
    HWND m_forward = nullptr;
    HWND m_saved = nullptr;
};
