// The client's side of the integration tests: settings, preferences, the network control, the
// main frame, a watcher at the end of every delivery, and a connect dialog that keeps its
// progress lines.
#pragma once

#include "base/Clock.h"
#include "core/ConnectDlg.h"
#include "core/CurrentOutput.h"
#include "core/IdentListener.h"
#include "core/InterClientListener.h"
#include "core/MainFrm.h"
#include "core/NetworkControl.h"
#include "core/PlumwickApp.h"
#include "core/NetworkWnd.h"
#include "core/ReplyBudget.h"
#include "core/UserPrefs.h"
#include "core/Utilities.h"
#include "irc/IRCMessage.h"
#include "irc/IRCNotifyList.h"
#include "irc/IRCNotifyRequest.h"
#include "core/SilenceList.h"
#include "support/ConnectionGlobals.h"
#include "support/HeadlessBoxes.h"
#include "support/HeadlessDialogs.h"
#include "support/LoopTicker.h"
#include "support/NgircdTest.h"
#include "support/Pump.h"
#include "support/ScriptedServer.h"
#include "support/TempConfig.h"
#include "support/TempDir.h"
#include "support/WatchedConnectDlg.h"
#include "ui/WinApp.h"
#include "windows/ChanWnd.h"
#include "windows/OneShotDialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

constexpr int kConnect = 3;


// Runs `work` (blocking reads of the other user) on a thread while this thread runs the
// client's loop; the result of `work` comes back.
inline ::testing::AssertionResult WhilePumping(const std::function<::testing::AssertionResult()>& work,
                                        std::chrono::milliseconds limit = std::chrono::seconds(20))
{
    const DWORD self = GetCurrentThreadId();
    std::atomic<bool> done{false};
    ::testing::AssertionResult result = ::testing::AssertionSuccess();
    std::thread worker([&] {
        result = work();
        done = true;
        PostThreadMessage(self, WM_NULL, 0, 0);
    });
    const bool finished = PumpUntil([&] { return done.load(); }, limit);
    worker.join();
    if (!finished) return ::testing::AssertionFailure() << "the other user's wait did not end";
    return result;
}

// Records what reaches the end of every delivery.
class Watcher : public CWnd {
public:
    Watcher()
    {
        CreateEx(0, nullptr, "watcher", WS_POPUP, 0, 0, 10, 10, nullptr, 0);
        IRCNotifyRequest::Add(0, this, 0, -20000, nullptr, nullptr, nullptr, 0);
    }
    int Count(int type) const { return int(std::count(types.begin(), types.end(), type)); }
    std::vector<int> types;
    std::vector<std::string> raws;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != UM_IrcNotify) return CWnd::WindowProc(message, wParam, lParam);
        auto* m = reinterpret_cast<CIRCMessage*>(wParam);
        types.push_back(m->m_type);
        raws.push_back(m->m_raw.str());
        return IRCNotifyList::DeliverNext(reinterpret_cast<IRCNotifyDelivery*>(lParam), m);
    }
};

// The client's side: settings, preferences, the network control and the main frame, started as
// the program starts it. The user is an expert who has seen the welcome: no tips come up.
class ClientSide {
public:
    // settings: writes what an earlier run left, before the preferences are read.
    explicit ClientSide(bool logging, const std::function<void(CWinApp&)>& settings = {})
    {
        m_folder.MakeCurrent();
        m_app.SetRegistryKey("Orvanne");
        if (settings)
            settings(m_app);
        m_app.WriteProfileInt("Misc", "Logging", logging ? 1 : 0);
        // Connecting starts no update check here: it has tests of its own.
        m_app.WriteProfileInt("Misc", "Never check for updates", 1);
        m_app.WriteProfileInt("Misc", "Tip of the Day", 0);
        g_state.userPrefs = new CUserPrefs;
        g_state.userPrefs->m_Nickname[0] = "kestrin";
        g_state.userPrefs->m_Username = "kuser";
        g_state.userPrefs->m_Tagline = "Flying low";
        g_state.userPrefs->m_RealName = "Ann Example";
        g_state.userPrefs->m_Age = "33";
        g_state.userPrefs->m_Sex = "f";
        for (UINT tip : CMainFrame::ExpertTips) m_app.WriteProfileInt(COneShotDialog::kSection, std::to_string(tip).c_str(), 1);
        m_app.WriteProfileInt(COneShotDialog::kSection, std::to_string(CMainFrame::LastWelcomeTip).c_str(), 1);
        // The web bulletin was asked for lately: its check stays off the network.
        m_app.WriteProfileInt("Misc", "Last Web check", int(GetWallTime()));
        m_control = std::make_unique<CNetworkControl>();
        main = new CMainFrame;
        EXPECT_TRUE(main->Create());
        m_mainWindow = main->m_hWnd;
        // The program's main window: the document windows the frame opens take it as parent.
        m_app.m_pMainWnd = main;
        g_startupDone = 1;
        EXPECT_TRUE(PumpUntil([&] { return main->IsStartupDone(); }));
        watcher = std::make_unique<Watcher>();
        AutomaticReplies().Reset();
        SetCurrentOutputObserver([this](const CString& text) { notes.push_back(text.str()); });
    }
    ~ClientSide()
    {
        SetCurrentOutputObserver(nullptr);
        watcher.reset();
        m_app.m_pMainWnd = nullptr;
        if (IsWindow(m_mainWindow)) main->DestroyWindow();
        g_startupDone = 0;
        m_control.reset();
        ResetConnectionGlobals();
    }

    void Configure(int slot, const char* server, UINT port)
    {
        g_state.userPrefs->m_Server[slot] = server;
        g_state.userPrefs->m_Port[slot] = port;
    }

    // Opens the connect dialog, presses Connect and waits until the dialog ends.
    INT_PTR ConnectThroughTheDialog(WatchedConnectDlg& dialog)
    {
        dialogs.ExpectDialog("Connect", [&](DialogDriver& d) {
            d.Click(kConnect);
            dialog.WaitUntilEnded(std::chrono::seconds(20));
        });
        return dialog.DoModal();
    }

    // Registers with the scripted server (configured as server 1) through the connect dialog:
    // the server sends the four welcome lines.
    bool RegisterWith(ScriptedServer& server)
    {
        server.Send(":irc.test 001 kestrin :Welcome to the Internet Relay Network kestrin!~kuser@127.0.0.1\r\n"
                    ":irc.test 002 kestrin :Your host is irc.test\r\n"
                    ":irc.test 003 kestrin :This server was created today\r\n"
                    ":irc.test 004 kestrin irc.test fake-1.0 iow biklmnopstv\r\n");
        Configure(0, "127.0.0.1", server.Port());
        WatchedConnectDlg dialog;
        return ConnectThroughTheDialog(dialog) == 0 && g_state.connected == 1;
    }

    bool HasNote(const std::string& part) const
    {
        return std::any_of(notes.begin(), notes.end(), [&](const std::string& n) { return n.find(part) != std::string::npos; });
    }

    std::string LogText() const
    {
        for (const auto& entry : std::filesystem::directory_iterator(m_folder.Path())) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("Log,", 0) == 0) return m_folder.Read(name);
        }
        return {};
    }

    // The window of a channel among the main frame's children, or null.
    CChanWnd* ChannelWindow(const char* channel) const
    {
        for (HWND child = ::GetWindow(main->m_hWndMDIClient, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
            auto* window = dynamic_cast<CChanWnd*>(CWnd::FromHandle(child));
            if (window && window->GetChannel() == channel) return window;
        }
        return nullptr;
    }

    // A file of the client's folder.
    std::string Read(const std::string& relative) const { return m_folder.Read(relative); }

    HeadlessBoxes boxes;
    HeadlessDialogs dialogs;
    LoopTicker ticker;
    CMainFrame* main = nullptr;
    std::unique_ptr<Watcher> watcher;
    std::vector<std::string> notes;

private:
    HWND m_mainWindow = nullptr;
    TempDir m_folder;
    TempConfig m_config;
    CWinApp m_app{"Kestrin"};
    std::unique_ptr<CNetworkControl> m_control;
};

// A fresh ngircd for each test and the client's side with it as server 1. The client leaves the
// server before it is taken down, so that nothing arrives while it goes.
class ClientServerTest : public NgircdTest {
protected:
    using NgircdTest::NgircdTest;

    void SetUp() override
    {
        NgircdTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        client = std::make_unique<ClientSide>(false);
        client->Configure(0, "127.0.0.1", Server().Port());
    }
    void TearDown() override
    {
        if (client && g_state.connected) {
            SendIRCLine("QUIT");
            PumpUntil([] { return g_state.connected == 0; });
        }
        client.reset();
        NgircdTest::TearDown();
    }

    std::unique_ptr<ClientSide> client;
};
