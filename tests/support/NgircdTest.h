// Test fixture with a fresh ngircd per test: started in SetUp, stopped in TearDown. Its log is
// printed when the test failed. Skips (does not fail) only when ngircd is not installed.
#pragma once

#include "support/NgircdServer.h"

#include <gtest/gtest.h>

#include <iostream>

class NgircdTest : public ::testing::Test {
protected:
    NgircdTest() = default;
    explicit NgircdTest(NgircdServer::Options options) : m_server(std::move(options)) {}

    void SetUp() override
    {
        if (!NgircdServer::Available())
            GTEST_SKIP() << "ngircd is not installed (Debian package \"ngircd\"); integration test skipped";
        ASSERT_TRUE(m_server.Start());
    }

    void TearDown() override
    {
        const bool wasRunning = m_server.Running();
        m_server.Stop();
        if (wasRunning && HasFailure()) std::cerr << "--- ngircd log ---\n" << m_server.Log() << std::flush;
    }

    NgircdServer& Server() { return m_server; }

private:
    NgircdServer m_server;
};
