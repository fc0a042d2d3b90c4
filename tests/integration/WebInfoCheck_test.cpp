// The information bulletin against a real web server on loopback: the week between checks, a
// page shown once until its Last-Modified date changes, a page that moves the bulletin, and
// failures that open nothing.
#include "windows/WebInfoCheck.h"

#include "Framework.h"
#include "support/HeadlessBoxes.h"
#include "support/HttpServer.h"
#include "support/Pump.h"
#include "support/ScriptedServer.h"
#include "support/TempConfig.h"
#include "windows/OutputWnd.h"
#include "windows/WebInfoWindow.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace {

// In seconds: 7 * 24 * 3600.
constexpr time_t kWeek = 604800;
constexpr time_t kFirstDate = 1743501600;   // 1 April 2025, 10:00 UTC
constexpr time_t kSecondDate = 1746180000;  // 2 May 2025, 10:00 UTC

// A Last-Modified date as the server writes it.
std::string HttpDate(time_t when)
{
    // The date must be in UTC because the text ends in GMT. kFirstDate gives "Tue, 01 Apr 2025
    // 10:00:00 GMT", which fits the buffer easily.
    char text[64];
    tm parts{};
    gmtime_r(&when, &parts);
    strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S GMT", &parts);
    return text;
}

// The check keeps its state in the profile's "Misc" section: server, file name, time of the last
// check and the last date header. The tests steer it by writing those settings and judge it by
// reading them back, by the active MDI window and by the requests the server logged.
class WebInfoCheckTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!HttpServer::Available())
            GTEST_SKIP() << "python3 is not installed (Debian package \"python3\"); integration test skipped";
        ASSERT_TRUE(server.Start());
        // Set before any setting is written, since in MFC this key decides where the profile is
        // stored.
        m_app.SetRegistryKey("Orvanne");
        PumpPending();
        // An MFC frame window deletes itself when its window is destroyed, so TearDown calls
        // DestroyWindow and never delete.
        m_frame = new CMDIFrameWnd;
        ASSERT_TRUE(m_frame->Create(nullptr, "Kestrin", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 900, 700)));
        m_app.m_pMainWnd = m_frame;
        SetString("Web check server", server.Address());
        SetString("Web check filename", "bulletin.html");
    }
    void TearDown() override
    {
        if (m_frame) m_frame->DestroyWindow();
        // The frame is gone by now, so the application must not keep pointing at it.
        m_app.m_pMainWnd = nullptr;
        PumpPending();
        if (HasFailure()) std::cerr << "--- web server log ---\n" << server.Log() << std::flush;
    }

    void SetInt(const char* name, int value) { m_app.WriteProfileInt("Misc", name, value); }
    void SetString(const char* name, const std::string& value) { m_app.WriteProfileString("Misc", name, value.c_str()); }
    std::string String(const char* name) { return m_app.GetProfileString("Misc", name, "").str(); }
    // With nothing stored this is 0, the epoch, so a first check is due at once. That is why most
    // tests can call Check without WeekPassed.
    time_t LastCheck() { return time_t(m_app.GetProfileInt("Misc", "Last Web check", 0)); }
    // As if the last check was a week and a second ago.
    void WeekPassed() { SetInt("Last Web check", int(GetWallTime() - kWeek - 1)); }

    // Starts the check; false when it made no request. Otherwise waits until it has ended.
    bool Check(DWORD timeout = 10000)
    {
        // The check runs behind a window of its own: a null handle means it was not due, and the
        // end of that window marks the end of the check, whether it succeeded or failed.
        const HWND check = StartWebInfoCheck(timeout);
        if (!check) return false;
        EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(check); }));
        return true;
    }

    // The open bulletin window, or null.
    CWebInfoWindow* Bulletin() const { return dynamic_cast<CWebInfoWindow*>(m_frame->MDIGetActive()); }
    std::string BulletinText() const
    {
        // A text of its own tells a missing window from an empty bulletin.
        if (!Bulletin()) return "(no window)";
        std::string text(16384, '\0');
        // Cut to the length GetText returns, or the comparison would include the rest of the
        // zero-filled buffer.
        text.resize(size_t(Bulletin()->GetPane()->GetText(text.data(), int(text.size()))));
        return text;
    }
    // Closing the old bulletin matters before another check: otherwise Bulletin() would still find
    // it and a page that was not shown again would look as if it had been.
    void CloseBulletin()
    {
        if (CWebInfoWindow* window = Bulletin()) window->DestroyWindow();
        PumpPending();
    }

    // The date is set after the write, so that writing the file cannot replace it.
    void Publish(const std::string& name, const std::string& page, time_t modified)
    {
        server.Write(name, page);
        server.SetModified(name, modified);
    }

    HttpServer server;
    HeadlessBoxes boxes;

private:
    // Built before the application and destroyed after it, so the temporary settings are in place
    // for the application's whole life.
    TempConfig m_config;
    CWinApp m_app{"Kestrin"};
    CMDIFrameWnd* m_frame = nullptr;
};

TEST_F(WebInfoCheckTest, ChecksAtMostOnceAWeek)
{
    Publish("bulletin.html", "<h1>News</h1>", kFirstDate);
    // 604740 seconds ago, one minute short of a week, so the check is not due yet.
    const time_t lastWeek = GetWallTime() - kWeek + 60;
    SetInt("Last Web check", int(lastWeek));
    EXPECT_FALSE(Check());
    // A refused start must leave the time alone; if it moved, frequent starts would put the check
    // off for ever.
    EXPECT_EQ(LastCheck(), lastWeek);
    EXPECT_TRUE(server.Requests().empty());

    WeekPassed();
    const time_t before = GetWallTime();
    EXPECT_TRUE(Check());
    EXPECT_GE(LastCheck(), before);
    // A second start within the week makes no request.
    CloseBulletin();
    EXPECT_FALSE(Check());
    EXPECT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0].substr(0, server.Requests()[0].find('\n')), "GET /bulletin.html HTTP/1.0");
}

TEST_F(WebInfoCheckTest, APageIsShownOnceUntilItsDateChanges)
{
    // The expected text shows the conversion: the title is dropped, the heading is followed by a
    // blank line, and the line break inside the paragraph becomes a space.
    Publish("bulletin.html", "<html><title>x</title><h1>Kestrin news</h1><p>First\nissue.</p></html>", kFirstDate);
    ASSERT_TRUE(Check());
    EXPECT_EQ(BulletinText(), "Kestrin news\r\n\r\nFirst issue.\r\n");
    EXPECT_EQ(String("Web check last date header"), HttpDate(kFirstDate));
    CloseBulletin();

    WeekPassed();
    // The check does run and ask the server, but the page still has the stored date, so no window
    // opens.
    ASSERT_TRUE(Check());
    EXPECT_EQ(Bulletin(), nullptr);

    // A changed text alone would not be enough: the new date is what gets the page shown again.
    Publish("bulletin.html", "<h1>Kestrin news</h1><p>Second issue.</p>", kSecondDate);
    WeekPassed();
    ASSERT_TRUE(Check());
    EXPECT_EQ(BulletinText(), "Kestrin news\r\n\r\nSecond issue.\r\n");
    EXPECT_EQ(String("Web check last date header"), HttpDate(kSecondDate));
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(WebInfoCheckTest, APageCanMoveTheNextCheckToAnotherServerAndFile)
{
    HttpServer other;
    ASSERT_TRUE(other.Start());
    // The tag's content is divided at the first slash: what comes before it becomes the server
    // setting, and "news/moved.html", without the leading slash, becomes the file name. The tag's
    // text does not appear in the bulletin.
    Publish("bulletin.html", "<h1>We moved</h1><serverfile>" + other.Address() + "/news/moved.html</serverfile>",
            kFirstDate);
    ASSERT_TRUE(Check());
    EXPECT_EQ(BulletinText(), "We moved\r\n\r\n");
    EXPECT_EQ(String("Web check server"), other.Address());
    EXPECT_EQ(String("Web check filename"), "news/moved.html");
    CloseBulletin();

    other.Write("news/moved.html", "<h1>From the new place</h1>");
    // The date must differ from the first page's, which is still the stored one, or this page
    // would count as already shown.
    other.SetModified("news/moved.html", kSecondDate);
    WeekPassed();
    ASSERT_TRUE(Check());
    EXPECT_EQ(BulletinText(), "From the new place\r\n\r\n");
    ASSERT_EQ(other.Requests().size(), 1u);
    EXPECT_EQ(other.Requests()[0].substr(0, other.Requests()[0].find('\n')), "GET /news/moved.html HTTP/1.0");
    // Still one request: the old server is not asked again after the move.
    EXPECT_EQ(server.Requests().size(), 1u);
}

TEST_F(WebInfoCheckTest, AMalformedMoveIsIgnored)
{
    // Without a slash there is no file name to take, so both settings stay as they were. The page
    // is still shown, without the tag's text.
    Publish("bulletin.html", "<h1>Stay</h1><serverfile>nowhere</serverfile>", kFirstDate);
    ASSERT_TRUE(Check());
    EXPECT_EQ(BulletinText(), "Stay\r\n\r\n");
    EXPECT_EQ(String("Web check server"), server.Address());
    EXPECT_EQ(String("Web check filename"), "bulletin.html");
}

TEST_F(WebInfoCheckTest, OnlyTheStartOfALongPageIsRead)
{
    // At about 9000 characters the page is within the size cap, so the check succeeds, but reading
    // stops inside the long paragraph. The unfinished paragraph is left out along with the one
    // after it.
    Publish("bulletin.html", "<h1>Long</h1><p>" + std::string(9000, 'x') + "</p><p>end</p>", kFirstDate);
    ASSERT_TRUE(Check());
    EXPECT_EQ(BulletinText(), "Long\r\n\r\n");
}

// With both settings cleared, the check falls back to the update server's address and to a path
// under Software/Kestrin.
TEST_F(WebInfoCheckTest, WithoutAServerOfItsOwnItAsksOurs)
{
    SetString("Web check server", "");
    SetString("Web check filename", "");
    Publish("Software/Kestrin/bulletin.html", "<h1>From us</h1>", kFirstDate);
    setenv("KESTRIN_UPDATE_SERVER", server.Address().c_str(), 1);
    ASSERT_TRUE(Check());
    unsetenv("KESTRIN_UPDATE_SERVER");
    EXPECT_EQ(BulletinText(), "From us\r\n\r\n");
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_NE(server.Requests()[0].find("\nUser-Agent: Orvanne Kestrin 1.5\n"), std::string::npos);
}

struct FailureCase {
    const char* name;
    // Either publishes a bad reply on the server or changes the address the check will use. A
    // plain function pointer is enough, since the lambdas below capture nothing.
    void (*arrange)(HttpServer& server, std::string& address);
};

void PrintTo(const FailureCase& c, std::ostream* out)
{
    *out << c.name;
}

class WebInfoFailureTest : public WebInfoCheckTest, public ::testing::WithParamInterface<FailureCase> {};

// A failed check still records its time, so the next one waits a week, but it stores no date, so a
// good page found later counts as new. Check returns true even for a refused connection, because
// the attempt was made.
TEST_P(WebInfoFailureTest, OpensNothingAndWaitsAWeek)
{
    std::string address = server.Address();
    GetParam().arrange(server, address);
    SetString("Web check server", address);
    const time_t before = GetWallTime();
    ASSERT_TRUE(Check(500));
    EXPECT_EQ(Bulletin(), nullptr);
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_GE(LastCheck(), before);
    EXPECT_EQ(String("Web check last date header"), "");
}

// The cases cover a bad status, a body that is too large, silence, and servers that cannot be
// reached. The .invalid domain is reserved and never resolves.
INSTANTIATE_TEST_SUITE_P(
    Failures, WebInfoFailureTest,
    ::testing::Values(
        FailureCase{"NoSuchPage", [](HttpServer&, std::string&) {}},
        FailureCase{"ErrorStatusWithAPage",
                    [](HttpServer& s, std::string&) {
                        // The reply has a date and a readable page, so only the status can keep it
                        // from being shown.
                        s.Write("bulletin.html.raw", "HTTP/1.0 500 Oops\r\nLast-Modified: today\r\n\r\n<h1>Error</h1>");
                    }},
        FailureCase{"LargerThanTheCap",
                    [](HttpServer& s, std::string&) { s.Write("bulletin.html", "<h1>x</h1>" + std::string(70000, 'x')); }},
        FailureCase{"NeverAnswers", [](HttpServer& s, std::string&) { s.Write("bulletin.html.silent", ""); }},
        FailureCase{"ConnectionRefused",
                    [](HttpServer&, std::string& a) { a = "127.0.0.1:" + std::to_string(ScriptedServer::ClosedPort()); }},
        FailureCase{"UnknownServer", [](HttpServer&, std::string& a) { a = "bulletin.kestrin.invalid"; }}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

}  // namespace
