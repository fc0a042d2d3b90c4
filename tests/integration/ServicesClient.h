// The client's side against the services network: the built-in commands, the local network's
// services settings (bots addressed by nick, answering from anope's host, identified to on
// 127.0.0.1), connected through the connect dialog until the notify poll has seen the services.
// The client leaves the network after the test's own windows are closed.
#pragma once

#include "ClientSide.h"
#include "commands/BuiltInCommands.h"
#include "commands/CommandGroup.h"
#include "commands/CommandProcessor.h"
#include "support/ServicesNetwork.h"
#include "windows/OutputBuffer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

class ServicesClientTest : public ServicesTest {
protected:
    void Connect(const char* nick = "kestrin")
    {
        client = std::make_unique<ClientSide>(false);
        client->Configure(0, "127.0.0.1", Port());
        g_state.userPrefs->m_Nickname[0] = nick;
        AfxGetApp()->WriteProfileString("Services", "Host", "");
        AfxGetApp()->WriteProfileString("Services", "SenderHost", AnopeServices::kHost);
        AfxGetApp()->WriteProfileString("Services", "IdentifyDomain", "127.0.0.1");
        g_commandProcessor = new CommandProcessor;
        auto* group = new CommandGroup;
        AddBuiltInCommands(*group);
        g_commandProcessor->InsertGroup(group, 0);
        WatchedConnectDlg dialog;
        ASSERT_EQ(client->ConnectThroughTheDialog(dialog), 0);
        ASSERT_EQ(g_state.connected, 1);
        ASSERT_TRUE(PumpUntil([] { return g_state.servicesUp != 0; })) << "services never seen up through the notify poll";
    }

    // The test's windows, closed while still connected (leaving takes the services down).
    virtual void CloseWindows() {}

    void TearDown() override
    {
        CloseWindows();
        if (client && g_state.connected) {
            SendIRCLine("QUIT");
            PumpUntil([] { return g_state.connected == 0; });
        }
        delete g_commandProcessor;
        g_commandProcessor = nullptr;
        client.reset();
        ServicesTest::TearDown();
    }

    void Type(const CString& line)
    {
        COutputBuffer nowhere;
        g_commandProcessor->ProcessLine(line, "", "", &nowhere);
    }

    // Registers the connected nick with NickServ; anope waits a moment after the connection.
    void RegisterNick(const char* password)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (std::chrono::steady_clock::now() < deadline) {
            client->notes.clear();
            Type(CString("/ns REGISTER ") + password);
            ASSERT_TRUE(PumpUntil([&] { return client->HasNote("registered") || client->HasNote("must have been using"); }));
            if (client->HasNote("registered")) return;
            // A round trip to NickServ before the next try, so the tries do not flood it.
            client->notes.clear();
            Type("/ns HELP");
            ASSERT_TRUE(PumpUntil([&] { return client->HasNote("NickServ"); }));
        }
        FAIL() << "NickServ did not register the nick";
    }

    std::unique_ptr<ClientSide> client;
};
