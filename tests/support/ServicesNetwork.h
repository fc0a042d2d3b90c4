// A local network with services: a real ngircd and anope linked to it, started once for a test
// program (anope takes seconds to load) and shared by its tests, which keep apart by their own
// nicks and channels. Skips (does not fail) only when either program is not installed.
#pragma once

#include "support/AnopeServices.h"
#include "support/NgircdServer.h"

#include <gtest/gtest.h>

#include <iostream>
#include <memory>

class ServicesNetwork {
public:
    static bool Available() { return NgircdServer::Available() && AnopeServices::Available(); }

    ::testing::AssertionResult Start()
    {
        NgircdServer::Options options;
        options.extraConfig = AnopeServices::NgircdLinkBlock();
        // The tests' other users answer PINGs only while the test reads from them.
        options.pingTimeoutSeconds = 60;
        server = std::make_unique<NgircdServer>(options);
        if (::testing::AssertionResult started = server->Start(); !started) return started;
        return services.Start(*server);
    }

    void Stop()
    {
        services.Stop();
        if (server) server->Stop();
    }

    // Both logs, for a failed test.
    void PrintLogs() const
    {
        std::cerr << "--- ngircd log ---\n" << (server ? server->Log() : "") << "--- anope log ---\n"
                  << services.Log() << std::flush;
    }

    std::unique_ptr<NgircdServer> server;
    AnopeServices services;
};

// The test suite's network: started before its first test, stopped after its last.
class ServicesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!ServicesNetwork::Available()) return;
        s_network = new ServicesNetwork;
        s_started = s_network->Start();
    }
    static void TearDownTestSuite()
    {
        if (s_network) s_network->Stop();
        delete s_network;
        s_network = nullptr;
    }

    void SetUp() override
    {
        if (!ServicesNetwork::Available())
            GTEST_SKIP() << "ngircd or anope is not installed (Debian packages \"ngircd\", \"anope\"); test skipped";
        ASSERT_TRUE(s_started);
    }
    void TearDown() override
    {
        if (HasFailure() && s_network) s_network->PrintLogs();
    }

    static uint16_t Port() { return s_network->server->Port(); }

    static inline ServicesNetwork* s_network = nullptr;
    static inline ::testing::AssertionResult s_started = ::testing::AssertionFailure();
};
