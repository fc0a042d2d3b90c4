// What the DCC tests share: a real main frame (with its switch bar) connected to a scripted
// server, the DCC control the preferences made, a download folder of the test's own as the
// folder of every rule, and ways to find the DCC windows and to feed the server's lines.
#pragma once

#include "core/MainFrameTestBed.h"

#include "base/FileSystem.h"
#include "commands/BuiltInCommands.h"
#include "commands/CommandGroup.h"
#include "commands/CommandProcessor.h"
#include "script/SystemVariables.h"
#include "dcc/DCCAddress.h"
#include "dcc/DCCChatWnd.h"
#include "dcc/DCCControl.h"
#include "dcc/DCCQueryWnd.h"
#include "dcc/DCCRelease.h"
#include "dcc/DCCWnd.h"
#include "support/PaneLines.h"
#include "support/TempDir.h"
#include "ui/MDIFrameWnd.h"
#include "windows/SwitchBarWnd.h"

#include <string>
#include <vector>

class DCCTestBed : public MainFrameTestBed {
protected:
    static constexpr uint32_t kLoopback = 0x7F000001;

    void SetUp() override
    {
        Dismiss(61222);
        OpenFrame();
        ConnectToServer();
        g_state.connected = 1;
        g_state.currentNick = "kestrin";
        g_state.localAddress = "127.0.0.1";
        ASSERT_NE(g_dccControl, nullptr);
        g_dccControl->SetTypeFolder(0, Downloads().c_str());
    }

    void TearDown() override
    {
        if (frame && IsWindow(frameWindow))
            frame->DestroyWindow();
        DCCRelease::DeleteAll();
        if (m_commands) {
            delete g_commandProcessor;
            g_commandProcessor = nullptr;
            delete g_systemVariables;
            g_systemVariables = nullptr;
        }
    }

    // The built-in commands, for typed lines.
    void UseCommands()
    {
        m_commands = true;
        g_systemVariables = new SystemVariables;
        g_commandProcessor = new CommandProcessor;
        auto* group = new CommandGroup;
        AddBuiltInCommands(*group);
        g_commandProcessor->InsertGroup(group, 0);
    }
    // A line as typed into the console.
    void Run(const std::string& line) { g_commandProcessor->ProcessLine(line.c_str(), "", "", nullptr); }

    std::string Downloads() const { return folder / "downloads"; }
    std::string Downloaded(const std::string& name) const { return folder.Read("downloads/" + name); }
    bool IsDownloaded(const std::string& name) const { return folder.Exists("downloads/" + name); }
    void PutDownload(const std::string& name, const std::string& contents) const
    {
        folder.Write("downloads/" + name, contents);
    }

    // The frame's document windows of a kind, in the order of the MDI client's list.
    template <typename Window>
    std::vector<Window*> Windows() const
    {
        std::vector<Window*> found;
        if (!frame || !frame->m_hWndMDIClient)
            return found;
        for (HWND child = GetWindow(frame->m_hWndMDIClient, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
            if (auto* window = dynamic_cast<Window*>(CWnd::FromHandle(child)))
                found.push_back(window);
        return found;
    }
    template <typename Window>
    Window* OnlyWindow() const
    {
        const std::vector<Window*> found = Windows<Window>();
        return found.size() == 1 ? found[0] : nullptr;
    }

    // A DCC SEND offer from a user, as the server relays it.
    void Offer(const std::string& sender, const std::string& file, const std::string& port, const std::string& size,
               const std::string& address = "2130706433")
    {
        Receive((":" + sender + "!u@peer.example PRIVMSG kestrin :\x01" "DCC SEND " + file + " " + address + " " +
                 port + " " + size + "\x01")
                    .c_str());
    }

    static DCCFileOffer FileOffer(const char* name, ULONGLONG size, uint16_t port, const char* nick = "bob")
    {
        DCCFileOffer offer;
        offer.nick = nick;
        offer.fileName = name;
        offer.size = size;
        offer.address = kLoopback;
        offer.port = port;
        return offer;
    }

    // Whether a line the client sent to the server since registration holds the part.
    bool ServerGot(const std::string& part)
    {
        for (const std::string& line : server.Lines())
            if (line.find(part) != std::string::npos)
                return true;
        return false;
    }

    TempDir folder;

private:
    bool m_commands = false;
};
