// Stands in for the hidden network window: takes the lines sent with
// UM_SendLine (and frees them, as the real one does) and keeps their text.
#pragma once

#include "core/GlobalState.h"
#include "core/PrivateMessages.h"
#include "ui/Wnd.h"

#include <string>
#include <vector>

class FakeNetworkWindow : public CWnd {
public:
    FakeNetworkWindow()
    {
        CreateEx(0, nullptr, "Network Subsystem Linkage", WS_POPUP, 0, 0, 0, 0, nullptr, 0);
        m_saved = g_state.networkWnd;
        g_state.networkWnd = m_hWnd;
    }
    ~FakeNetworkWindow() override { g_state.networkWnd = m_saved; }

    std::vector<std::string> lines;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == UM_SendLine) {
            CString* line = reinterpret_cast<CString*>(lParam);
            lines.push_back(line->c_str());
            delete line;
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }

private:
    HWND m_saved = nullptr;
};
