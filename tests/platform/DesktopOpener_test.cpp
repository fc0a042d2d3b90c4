// The desktop's opener, played by stand-in xdg-open scripts on PATH: its verdict is waited for
// a while, a missing opener is a failure, and one still at work after the wait counts as opened.
#include "base/DesktopOpener.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <string>

namespace {

class DesktopOpenerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const char* path = std::getenv("PATH")) m_savedPath = path;
        setenv("PATH", (m_bin.Path() + ":/usr/bin:/bin").c_str(), 1);
    }
    void TearDown() override { setenv("PATH", m_savedPath.c_str(), 1); }

    void Opener(const std::string& body)
    {
        m_bin.Write("xdg-open", "#!/bin/sh\n" + body);
        chmod((m_bin / "xdg-open").c_str(), 0755);
    }

    TempDir m_bin;
    TempDir m_out;
    std::string m_savedPath;
};

TEST_F(DesktopOpenerTest, TheOpenerGetsTheTargetAsOneArgumentAndItsStatusIsTheAnswer)
{
    Opener("printf '%s|%s' \"$#\" \"$1\" > \"" + m_out / "args" + "\"\nexit 0\n");
    EXPECT_EQ(RunDesktopOpener("file:///srv/Help Pages/a \"b\".html#lag", 10000), 0);
    EXPECT_EQ(m_out.Read("args"), "1|file:///srv/Help Pages/a \"b\".html#lag");

    for (int status : {1, 2, 3, 4}) {
        Opener("exit " + std::to_string(status) + "\n");
        EXPECT_EQ(RunDesktopOpener("http://kestrin.example/", 10000), status);
    }
}

TEST_F(DesktopOpenerTest, NoOpenerOnThePathIsAFailure)
{
    setenv("PATH", m_bin.Path().c_str(), 1);  // holds no xdg-open
    EXPECT_EQ(RunDesktopOpener("http://kestrin.example/", 10000), 127);
}

TEST_F(DesktopOpenerTest, AnOpenerStillAtWorkAfterTheWaitCountsAsOpened)
{
    // It stays with its viewer and only fails later, holding none of our output.
    Opener("exec >/dev/null 2>&1\nsleep 2\nexit 4\n");
    EXPECT_EQ(RunDesktopOpener("http://kestrin.example/", 50), 0);
}

}  // namespace
