// What the tests of the server connection share: settings in a fresh config folder, the user
// preferences, the network control with its hidden window, a connect dialog stand-in that
// records progress, a subscriber that records every delivered message, and the notes written
// to the current output pane. Boxes fail the test unless it expects them.
#pragma once

#include "core/ConnectProgress.h"
#include "core/CurrentOutput.h"
#include "core/GlobalState.h"
#include "core/IRCClientSocket.h"
#include "irc/IRCMessage.h"
#include "irc/IRCNotifyList.h"
#include "irc/IRCNotifyRequest.h"
#include "core/IdentListener.h"
#include "core/InterClientListener.h"
#include "core/NetworkControl.h"
#include "core/NetworkWnd.h"
#include "core/PrivateMessages.h"
#include "core/SilenceList.h"
#include "core/UserPrefs.h"
#include "support/ConnectionGlobals.h"
#include "support/HeadlessBoxes.h"
#include "support/LoopTicker.h"
#include "support/Pump.h"
#include "support/TempConfig.h"
#include "ui/WinApp.h"
#include "ui/Wnd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Records what the network side tells the connect dialog.
class RecordingProgress : public ConnectProgress {
public:
    RecordingProgress() { g_connectProgress = this; }
    ~RecordingProgress() { g_connectProgress = nullptr; }

    void AddProgress(const CString& text) override { statuses.push_back(text.str()); }
    void TryNextServer(const CString& text) override
    {
        failures.push_back(text.str());
        if (onFailure) onFailure();
    }
    void EndAttempt(const CString& text) override { ended.push_back(text.str()); }
    BOOL AskServerPassword(CString& out) override
    {
        ++passwordQuestions;
        if (password.empty()) return FALSE;
        out = password.c_str();
        return TRUE;
    }

    std::vector<std::string> statuses;
    std::vector<std::string> failures;
    std::vector<std::string> ended;
    std::string password;  // empty: the user cancels (or no password is needed)
    int passwordQuestions = 0;
    std::function<void()> onFailure;
};

// One delivered message, as the subscriber saw it.
struct Delivered {
    int type;
    std::string raw;
    std::string text;  // the kind's own text where it has one
};

// Subscribes to every kind (the tree's root) and lets later subscribers see the message.
class RecordingSubscriber : public CWnd {
public:
    RecordingSubscriber()
    {
        CreateEx(0, nullptr, "subscriber", WS_POPUP, 0, 0, 10, 10, nullptr, 0);
        m_id = g_networkControl->AddRequest(new IRCNotifyRequest(0, m_hWnd, 0, 0));
    }

    std::function<std::string(const CIRCMessage&)> textOf = [](const CIRCMessage& m) { return m.m_text.str(); };
    std::vector<Delivered> messages;

    std::vector<int> Types() const
    {
        std::vector<int> types;
        for (const Delivered& d : messages) types.push_back(d.type);
        return types;
    }
    int Count(int type) const
    {
        return int(std::count_if(messages.begin(), messages.end(), [&](const Delivered& d) { return d.type == type; }));
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != UM_IrcNotify) return CWnd::WindowProc(message, wParam, lParam);
        auto* m = reinterpret_cast<CIRCMessage*>(wParam);
        messages.push_back(Delivered{m->m_type, m->m_raw.str(), textOf(*m)});
        return IRCNotifyList::DeliverNext(reinterpret_cast<IRCNotifyDelivery*>(lParam), m);
    }

private:
    int m_id = 0;
};

class NetworkTestBed : public ::testing::Test {
protected:
    NetworkTestBed()
    {
        m_app.SetRegistryKey("Orvanne");
        // Connecting starts no update check here: it has tests of its own.
        m_app.WriteProfileInt("Misc", "Never check for updates", 1);
        g_state.userPrefs = new CUserPrefs;
        g_state.userPrefs->m_Nickname[0] = "kestrin";
        g_state.userPrefs->m_Username = "kuser";
        g_state.userPrefs->m_Tagline = "Flying low";
        Restart();
        SetCurrentOutputObserver([this](const CString& text) { notes.push_back(text.str()); });
    }

    ~NetworkTestBed() override
    {
        SetCurrentOutputObserver(nullptr);
        m_subscriber.reset();
        m_control.reset();
        ResetConnectionGlobals();
    }

    // A fresh network control, reading the settings as they are now.
    void Restart()
    {
        m_subscriber.reset();
        m_control.reset();
        m_control = std::make_unique<CNetworkControl>();
    }

    RecordingSubscriber& Subscriber()
    {
        if (!m_subscriber) m_subscriber = std::make_unique<RecordingSubscriber>();
        return *m_subscriber;
    }

    CNetworkWnd& Window() { return *m_control->GetNetworkWnd(); }
    CIRCClientSocket& Socket() { return *Window().GetSocket(); }

    // UM_Connect as the connect dialog sends it.
    LRESULT Connect(const char* server, UINT port)
    {
        return Window().SendMessage(UM_Connect, port, reinterpret_cast<LPARAM>(new CString(server)));
    }
    CWinApp& App() { return m_app; }
    void SendLine(const char* line) { Window().SendMessage(UM_SendLine, 0, reinterpret_cast<LPARAM>(new CString(line))); }
    void Receive(const char* line) { Window().SendMessage(UM_ReceivedLine, reinterpret_cast<WPARAM>(new CString(line)), 0); }

    // The answer of the next message box.
    void ExpectBox(int answer) { boxes.ExpectBox(answer); }

    bool HasNote(const std::string& part) const
    {
        return std::any_of(notes.begin(), notes.end(), [&](const std::string& n) { return n.find(part) != std::string::npos; });
    }

    std::vector<std::string> notes;

private:
    TempConfig m_config;
    CWinApp m_app{"Kestrin"};

protected:
    HeadlessBoxes boxes;

private:
    LoopTicker m_ticker;
    std::unique_ptr<CNetworkControl> m_control;
    std::unique_ptr<RecordingSubscriber> m_subscriber;
};
