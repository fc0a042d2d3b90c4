// What the tests of the main frame share: the network side of NetworkTestBed, the null audio
// device with the event sounds the frame plays mapped to built-in sounds, dialogs answered by the
// test, and a real main frame whose one-shot start-up has run (so it has made its subscriptions).
// A scripted server stands in for the IRC server wherever lines sent to it are looked at.
#pragma once

#include "NetworkTestBed.h"

#include "base/Clock.h"
#include "core/MainFrm.h"
#include "core/PlumwickApp.h"
#include "media/NullAudio.h"
#include "schemes/SoundSystem.h"
#include "support/HeadlessDialogs.h"
#include "support/ScriptedServer.h"
#include "ui/WinApp.h"
#include "windows/CellText.h"
#include "windows/OneShotDialog.h"

#include <memory>
#include <string>
#include <vector>

// The audio device is chosen before the preferences make the sound system, which asks for it.
struct NullAudioFirst {
    NullAudioFirst() { SelectAudioDevice("null"); }
};

// The frame, with the function keys' lines kept instead of run.
class TestFrame : public CMainFrame {
public:
    std::vector<std::string> keyLines;

protected:
    void RunKeyLine(const CString& line) override { keyLines.push_back(line.str()); }
};

class MainFrameTestBed : private NullAudioFirst, public NetworkTestBed {
protected:
    // Each event the frame plays sounds as one built-in sound of its own.
    static constexpr int kDisconnectSound = 1, kNoticeSound = 2, kMessageSound = 3, kChannelSound = 4;

    MainFrameTestBed()
    {
        g_soundSystem->SetBuiltInEnabled(1);
        g_soundSystem->SetEventBuiltIn(EventIndex("Disconnect"), kDisconnectSound);
        g_soundSystem->SetEventBuiltIn(EventIndex("Notice received"), kNoticeSound);
        g_soundSystem->SetEventBuiltIn(EventIndex("New message or DCC request"), kMessageSound);
        g_soundSystem->SetEventBuiltIn(EventIndex("New channel window opens"), kChannelSound);
        Audio().Clear();
        // The tip of the day has tests of its own.
        AfxGetApp()->WriteProfileInt("Misc", "Tip of the Day", 0);
    }

    ~MainFrameTestBed() override
    {
        AfxGetApp()->m_pMainWnd = nullptr;
        if (frame && IsWindow(frameWindow))
            frame->DestroyWindow();
        AfxGetApp()->m_pMainWnd = nullptr;
        g_startupDone = 0;
    }

    static int EventIndex(const char* name)
    {
        for (int i = 0; i < CSoundSystem::EventCount; ++i)
            if (CString(CSoundSystem::EventNames[i]) == name) return i;
        ADD_FAILURE() << "no sound event " << name;
        return 0;
    }
    // The resource name of the built-in sound an event above plays.
    static std::string SoundName(int builtIn)
    {
        static const int resources[] = {5123, 5125, 5124, 5126, 5127, 5128, 5129, 5130};
        return "#" + std::to_string(resources[builtIn]);
    }
    static NullAudio& Audio() { return dynamic_cast<NullAudio&>(GetAudioDevice()); }
    static std::vector<std::string> Sounds()
    {
        std::vector<std::string> names;
        for (const PlayedSound& s : Audio().Played()) names.push_back(s.name);
        return names;
    }

    // A tip dismissed before, as the user's "Don't show this again" leaves it.
    static void Dismiss(UINT tip)
    {
        CString entry;
        entry.Format("%i", int(tip));
        AfxGetApp()->WriteProfileInt(COneShotDialog::kSection, entry, 1);
    }

    // The web bulletin was asked for a moment ago: no test asks a server it did not start.
    static void BulletinAskedForLately() { AfxGetApp()->WriteProfileInt("Misc", "Last Web check", int(GetWallTime())); }

    // Makes the frame and lets it do its one-shot work.
    void OpenFrame()
    {
        Dismiss(CMainFrame::LastWelcomeTip);
        BulletinAskedForLately();
        frame = new TestFrame;
        ASSERT_TRUE(frame->Create());
        frameWindow = frame->m_hWnd;
        // The program's main window, as the windows the frame opens find their parent.
        AfxGetApp()->m_pMainWnd = frame;
        frame->ShowWindow(SW_SHOWNORMAL);
        AfxGetApp()->m_pMainWnd = frame;
        g_startupDone = 1;
        ASSERT_TRUE(PumpUntil([&] { return frame->IsStartupDone(); }));
    }

    // Connects the network window to the scripted server and waits for the registration lines.
    void ConnectToServer()
    {
        ASSERT_EQ(Connect("127.0.0.1", server.Port()), 0);
        ASSERT_TRUE(PumpUntil([&] { return Socket().IsConnected() && server.Lines().size() >= 2; }));
        notes.clear();
    }
    // What the client sent after the registration, once `count` such lines have arrived.
    std::vector<std::string> SentAfterRegistration(std::size_t count)
    {
        PumpUntil([&] { return server.Lines().size() >= count + 2; }, std::chrono::seconds(5));
        const std::vector<std::string> lines = server.Lines();
        return std::vector<std::string>(lines.begin() + std::min<std::size_t>(2, lines.size()), lines.end());
    }

    // The notes as the pane shows them: the characters, without colours and styles.
    std::vector<std::string> PlainNotes(std::size_t from = 0) const
    {
        std::vector<std::string> plain;
        for (std::size_t i = from; i < notes.size(); ++i) plain.push_back(CellText(notes[i].c_str()).GetPlainText().str());
        return plain;
    }

    // The requests of the frame on the node of a type code.
    int FrameRequests(DWORD type, int priority) const
    {
        const IRCNotifyList* node = g_networkControl->GetTree().FindNode(type);
        int count = 0;
        for (int i = 0; node && i < node->GetRequestCount(); ++i) {
            const IRCNotifyRequest& r = node->GetRequest(i);
            if (r.m_target == frameWindow && r.m_type == type && r.m_priority == priority) ++count;
        }
        return count;
    }

    HeadlessDialogs dialogs;
    ScriptedServer server;
    TestFrame* frame = nullptr;
    HWND frameWindow = nullptr;
};
