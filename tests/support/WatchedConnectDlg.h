// A connect dialog that keeps its progress lines, gives up (as the user would) once no server
// is left or the attempt has ended, and waits (inside the dialog's answer) until the dialog has ended: the dialog waits
// for the network after the user's click.
#pragma once

#include "core/ConnectDlg.h"
#include "support/Pump.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

class WatchedConnectDlg : public CConnectDlg {
public:
    using CConnectDlg::CConnectDlg;

    void AddProgress(const CString& text) override
    {
        lines.push_back(text.str());
        CConnectDlg::AddProgress(text);
        if (text == "No more servers to try.") PostMessage(WM_COMMAND, IDCANCEL);
        if (text == "Connection successful.") ended = true;
    }
    // The attempt given up (every nickname refused): the user reads why and closes the dialog.
    void EndAttempt(const CString& text) override
    {
        CConnectDlg::EndAttempt(text);  // its line comes through AddProgress
        PostMessage(WM_COMMAND, IDCANCEL);
    }
    void WaitUntilEnded(std::chrono::milliseconds limit = std::chrono::seconds(10))
    {
        ASSERT_TRUE(PumpUntil([this] { return ended; }, limit));
    }
    bool Has(const std::string& line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }

    std::vector<std::string> lines;
    bool ended = false;

protected:
    void OnCancel() override
    {
        ended = true;
        CConnectDlg::OnCancel();
    }
};
