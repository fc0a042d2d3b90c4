// The update check without a real web server: when it starts and what it asks, the version
// file's fields, the fetch against a canned server (request, caps, time-outs) and what the
// main frame shows for each outcome.
#include "core/UpdateCheck.h"

#include "core/CurrentOutput.h"
#include "core/FetchUrl.h"
#include "core/GlobalState.h"
#include "core/MachineId.h"
#include "core/PrivateMessages.h"
#include "core/UserPrefs.h"
#include "core/Utilities.h"
#include "display/headless/HeadlessDisplay.h"
#include "support/CannedHttpPeer.h"
#include "support/HeadlessBoxes.h"
#include "support/MessageRecorder.h"
#include "support/Pump.h"
#include "support/ScriptedServer.h"
#include "support/TempConfig.h"
#include "support/TempDir.h"
#include "windows/OutputWnd.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

// --- the version file ---

struct FieldCase {
    // One version file text, the field looked for in it, and the number expected.
    const char* body;
    const char* key;
    std::optional<int> value;  // none: the file is refused
};

TEST(GetVersionField, ReadsANumberFromZeroUpAndRefusesAnythingElse)
{
    // The number may have blanks around it but must be whole, lie between 0 and 65535 and have a
    // line end after it: "Major-Version: 3" without one is refused, since the file may have been
    // cut there. The upper limit lets a field fit the 16 bits it gets when major and minor are
    // packed into one message parameter.
    const FieldCase cases[] = {
        {"Major-Version: 1\nMinor-Version: 51\n", "Minor-Version: ", 51},
        {"Major-Version: 2\nMinor-Version: 0\n", "Minor-Version: ", 0},
        {"Major-Version: 0\nMinor-Version: 60\n", "Major-Version: ", 0},
        {"Major-Version: 3\r\n", "Major-Version: ", 3},
        {"Major-Version: 65535\n", "Major-Version: ", 65535},
        {"Comment: ignored\nMajor-Version:  7 \n", "Major-Version: ", 7},
        {"Minor-Version: 4\n", "Major-Version: ", std::nullopt},
        {"Major-Version: 3", "Major-Version: ", std::nullopt},
        {"Major-Version: \n", "Major-Version: ", std::nullopt},
        {"Major-Version: -1\n", "Major-Version: ", std::nullopt},
        {"Major-Version: two\n", "Major-Version: ", std::nullopt},
        {"Major-Version: 1.5\n", "Major-Version: ", std::nullopt},
        {"Major-Version: 65536\n", "Major-Version: ", std::nullopt},
        {"Major-Version: 99999999999999999999\n", "Major-Version: ", std::nullopt},
    };
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(c.body);
        try {
            const int value = GetVersionField(c.body, c.key);
            // Reached when nothing was thrown, so a case meant to be refused fails here and shows
            // the number that was read.
            ASSERT_TRUE(c.value.has_value()) << "read " << value;
            EXPECT_EQ(value, *c.value);
        } catch (const CString& reason) {
            EXPECT_FALSE(c.value.has_value());
            EXPECT_EQ(reason, "Invalid version file format.");
        }
    }
}

TEST(UpdateCheckDayNumber, CountsThirtyOneDaysAMonth)
{
    // The third field of SYSTEMTIME is the day of the week and the fourth the day. January 1, 1980
    // gives 31 for the month plus 1 for the day, 32. From January 1 to March 1, 2025 it counts 62
    // days where the calendar has 59, so the numbers suit rough intervals, not dates.
    EXPECT_EQ(UpdateCheckDayNumber(SYSTEMTIME{1980, 1, 2, 1, 0, 0, 0, 0}), 32);
    EXPECT_EQ(UpdateCheckDayNumber(SYSTEMTIME{2025, 3, 0, 1, 0, 0, 0, 0}) -
                  UpdateCheckDayNumber(SYSTEMTIME{2025, 1, 0, 1, 0, 0, 0, 0}),
              62);
}

// --- fetching ---

const char* const kPath = "/Software/Kestrin/version.txt?version=1.51&id=3fa9";

std::string UrlOf(const std::string& address)
{
    return "http://" + address + kPath;
}

// The body, or the reason the fetch gave up.
std::string Fetch(const std::string& url, DWORD timeout = 10000)
{
    // FetchUrl returns the body or throws its reason as a CString. The prefix keeps a body from
    // being taken for a reason when the two outcomes are compared as one string.
    try {
        return "body: " + FetchUrl(url.c_str(), timeout).str();
    } catch (const CString& reason) {
        return reason.str();
    }
}

TEST(FetchUrl, SendsAGetWithTheHostAndReadsTheAnnouncedBody)
{
    // The two version lines are 17 and 18 bytes, the announced 35, so "ignored" is left out of the
    // body. The header name is in lower case because its case must not matter.
    CannedHttpPeer peer("HTTP/1.0 200 OK\r\ncontent-length: 35\r\n\r\nMajor-Version: 1\nMinor-Version: 52\nignored");
    EXPECT_EQ(Fetch(UrlOf(peer.Address())), "body: Major-Version: 1\nMinor-Version: 52\n");
    EXPECT_EQ(peer.Requests(),
              std::vector<std::string>{std::string("GET ") + kPath + " HTTP/1.0\r\nHost: " + peer.Address() + "\r\n\r\n"});
}

struct FetchCase {
    const char* name;
    std::string answer;
    // Takes exactly one argument, the URL, which is known only once the peer has its address.
    const char* reason;  // with %s for the URL
};

void PrintTo(const FetchCase& c, std::ostream* out)
{
    *out << c.name;
}

class FetchUrlFailure : public ::testing::TestWithParam<FetchCase> {};

TEST_P(FetchUrlFailure, SaysWhyWithTheUrl)
{
    CannedHttpPeer peer(GetParam().answer);
    const std::string url = UrlOf(peer.Address());
    CString expected;
    // The URL holds the peer's address, so the expected text is built after the peer has started.
    expected.Format(GetParam().reason, url.c_str());
    EXPECT_EQ(Fetch(url), expected.str());
}

const std::string kHead = "HTTP/1.0 200 OK\r\n";

// A length must be a number from 1 to 65536, so 0, 65537, a word and a number too large for 64
// bits get the same reason. A header whose connection ends early is a read error, while one that
// runs on past the cap is a bad header. BodyCut announces 20 bytes and sends 17. The last argument
// names the tests, and such names may hold just letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Replies, FetchUrlFailure,
    ::testing::Values(
        FetchCase{"NotFound", "HTTP/1.0 404 Not Found\r\nContent-Length: 9\r\n\r\nnot found", "Server responded with error for %s"},
        FetchCase{"NoLength", kHead + "\r\nMajor-Version: 2\n", "Header does not contain Content-Length (%s)"},
        FetchCase{"ZeroLength", kHead + "Content-Length: 0\r\n\r\n", "Content-Length field invalid (%s)"},
        FetchCase{"LengthOverTheCap", kHead + "Content-Length: 65537\r\n\r\n", "Content-Length field invalid (%s)"},
        FetchCase{"HugeLength", kHead + "Content-Length: 184467440737095516160\r\n\r\n", "Content-Length field invalid (%s)"},
        FetchCase{"LengthNotANumber", kHead + "Content-Length: ten\r\n\r\n", "Content-Length field invalid (%s)"},
        FetchCase{"NoStatus", "HTTP/1.0\r\nContent-Length: 1\r\n\r\nx", "Bad header for %s"},
        FetchCase{"HeaderCut", kHead + "Content-Length: 1\r\n", "Error reading header for %s"},
        FetchCase{"EndlessHeader", kHead + "X: " + std::string(100000, 'x'), "Bad header for %s"},
        FetchCase{"BodyCut", kHead + "Content-Length: 20\r\n\r\nMajor-Version: 2\n", "Error reading data for %s"}),
    [](const ::testing::TestParamInfo<FetchCase>& info) { return std::string(info.param.name); });

TEST(FetchUrl, AnswersWithinTheCapsAreRead)
{
    const std::string body(kFetchMaxBody, 'v');
    // The status line is 17 bytes and "X: " is 3, so with the filler they make exactly
    // kFetchMaxHeader. The Content-Length line then lies beyond the cap.
    CannedHttpPeer peer(kHead + "X: " + std::string(kFetchMaxHeader - 20, 'h') + "\r\nContent-Length: 65536\r\n\r\n" + body);
    // The header's extra line makes it longer than the cap: refused.
    EXPECT_EQ(Fetch(UrlOf(peer.Address())), "Bad header for " + UrlOf(peer.Address()));
    // The same body behind a short header is accepted, which shows that the header caused the
    // refusal and that a body of exactly the cap is read.
    CannedHttpPeer fits(kHead + "Content-Length: 65536\r\n\r\n" + body);
    EXPECT_EQ(Fetch(UrlOf(fits.Address())), "body: " + body);
    // A header of exactly the cap, its end's last byte coming later.
    const std::string header = kHead + "Content-Length: 1\r\nX: ";
    const std::string full = header + std::string(kFetchMaxHeader - header.size(), 'h') + "\r\n\r\nv";
    // The first part ends three bytes after the cap, with CR LF CR, and the closing LF follows
    // later. The blank line that ends the header therefore doesn't count towards the cap, and the
    // reader has to wait for its last byte.
    CannedHttpPeer atCap(full, CannedHttpPeer::Mode::paused, kFetchMaxHeader + 3);
    EXPECT_EQ(Fetch(UrlOf(atCap.Address())), "body: v");
}

TEST(FetchUrl, AServerThatIsSilentOrTricklesRunsIntoTheTimeOut)
{
    CannedHttpPeer silent("", CannedHttpPeer::Mode::silent);
    EXPECT_EQ(Fetch(UrlOf(silent.Address()), 200), "Error reading header for " + UrlOf(silent.Address()));
    // Bytes keep coming here, yet the fetch must still end. How far it gets in 500 ms depends on
    // the machine, so running out in the header or in the body are both accepted.
    CannedHttpPeer drip(kHead + "Content-Length: 100\r\n\r\n" + std::string(100, 'x'), CannedHttpPeer::Mode::drip);
    const std::string url = UrlOf(drip.Address());
    const std::string outcome = Fetch(url, 500);
    EXPECT_TRUE(outcome == "Error reading header for " + url || outcome == "Error reading data for " + url) << outcome;
}

TEST(FetchUrl, UnreachableServersAndBadAddressesFail)
{
    // Nothing listens on this port, so the connection is refused at once instead of waiting for
    // the time-out.
    const std::string refused = UrlOf("127.0.0.1:" + std::to_string(ScriptedServer::ClosedPort()));
    EXPECT_EQ(Fetch(refused), "Couldn't connect to read " + refused);
    // The top-level name "invalid" is reserved and doesn't resolve.
    const std::string unknown = UrlOf("updates.kestrin.invalid");
    EXPECT_EQ(Fetch(unknown), "Couldn't resolve name in " + unknown);
    // These lack the scheme, the path or the host, have a port that isn't a number from 1 to
    // 65535, or hold a blank or a line break. A line break would end the request line early and
    // turn the rest of the URL into a header.
    for (const char* url : {"updates.kestrin.invalid/version.txt", "http://127.0.0.1", "http:///version.txt",
                            "http://127.0.0.1:x/version.txt", "http://127.0.0.1:0/version.txt",
                            "http://127.0.0.1:65536/version.txt", "http://127.0.0.1/a b",
                            "http://127.0.0.1/a\r\nX-Evil: 1"})
        EXPECT_EQ(Fetch(url), std::string("Invalid URL ") + url);
}

// --- starting the check ---

class MaybeStartTest : public ::testing::Test {
protected:
    MaybeStartTest()
    {
        m_app.SetRegistryKey("Orvanne");
        // Our server refuses: a check that starts fails at once.
        const std::string server = "127.0.0.1:" + std::to_string(ScriptedServer::ClosedPort());
        setenv("KESTRIN_UPDATE_SERVER", server.c_str(), 1);
        m_main.CreateTop(CRect(0, 0, 100, 100), WS_OVERLAPPEDWINDOW);
        // The check posts its messages to the application's main window, so the recording window
        // takes that place.
        m_app.m_pMainWnd = &m_main;
        SYSTEMTIME now;
        GetSystemTime(&now);
        // Counted in UTC with the function under test, so the tests can set the last check a given
        // number of days back.
        today = UpdateCheckDayNumber(now);
    }
    ~MaybeStartTest() override
    {
        // m_main is declared after m_app and so destroyed before it; without this the application
        // would point to a window that is gone.
        m_app.m_pMainWnd = nullptr;
        unsetenv("KESTRIN_UPDATE_SERVER");
    }

    // A setting that was never written reads as 0.
    int Setting(const char* name) { return int(m_app.GetProfileInt("Misc", name, 0)); }
    void Set(const char* name, int value) { m_app.WriteProfileInt("Misc", name, value); }

    // The codes posted to the main window by the check that runs now, once it has ended.
    std::vector<WPARAM> Outcome()
    {
        // A check posts two messages, one when it starts and one when it ends. Waiting for both
        // means no late message can slip into the next step, and the log is then emptied for it.
        EXPECT_TRUE(PumpUntil([&] { return log.Of(UM_UpdateCheck).size() == 2; }));
        std::vector<WPARAM> codes;
        for (const LoggedMessage& m : log.Of(UM_UpdateCheck))
            codes.push_back(m.wParam);
        log.Clear();
        return codes;
    }
    // No check started: the last-check date is as it was and nothing was posted.
    void ExpectNoCheck(int lastCheck)
    {
        EXPECT_EQ(Setting("Last update check"), lastCheck);
        // Messages still in the queue are delivered first; otherwise a check that did start could
        // go unnoticed.
        PumpPending();
        EXPECT_TRUE(log.Of(UM_UpdateCheck).empty());
    }

    int today = 0;
    HeadlessBoxes boxes;
    // Declared before m_main, which holds on to it, so it is built earlier and destroyed later.
    MessageLog log{{UM_UpdateCheck}};

private:
    TempConfig m_config;
    CWinApp m_app{"Kestrin"};
    RecordingWnd m_main{log, "main"};
};

const std::vector<WPARAM> kStartedAndFailed{UpdateCheckStarted, UpdateCheckFailed};

TEST_F(MaybeStartTest, ChecksAtMostEverySixtyFourDays)
{
    Set("Allow check for updates", 1);
    // The interval has to exceed 64: a last check 64 days back starts none, 65 days back starts
    // one.
    Set("Last update check", today - 64);
    MaybeStartUpdateCheck();
    ExpectNoCheck(today - 64);

    Set("Last update check", today - 65);
    MaybeStartUpdateCheck();
    // The date is stored when the check starts, before its outcome is known, so a failed check
    // uses up the interval too.
    EXPECT_EQ(Setting("Last update check"), today);
    EXPECT_EQ(Outcome(), kStartedAndFailed);

    // A second connect the same day, after the failed check, starts none.
    MaybeStartUpdateCheck();
    ExpectNoCheck(today);
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(MaybeStartTest, NeverMeansNever)
{
    // Both settings are on and no last check is stored, so this one alone holds the check back.
    Set("Never check for updates", 1);
    Set("Allow check for updates", 1);
    MaybeStartUpdateCheck();
    ExpectNoCheck(0);
    EXPECT_TRUE(boxes.Shown().empty());
}

struct ConsentCase {
    // Answers to the boxes in the order they appear; their number is also the number of boxes
    // expected.
    std::vector<int> answers;
    bool allowed;
};

TEST_F(MaybeStartTest, AsksOnceAndBegsOnceBeforeTheFirstCheck)
{
    const ConsentCase cases[] = {
        {{IDOK}, true},
        {{IDCANCEL, IDYES}, true},
        {{IDCANCEL, IDNO}, false},
    };
    for (const ConsentCase& c : cases) {
        SCOPED_TRACE(c.answers.size() == 1 ? "OK" : c.allowed ? "Cancel, Yes" : "Cancel, No");
        Set("Allow check for updates", 0);
        Set("Never check for updates", 0);
        Set("Last update check", 0);
        // A new set for each case, so the boxes of earlier cases aren't counted again.
        HeadlessBoxes answered;
        for (int answer : c.answers)
            answered.ExpectBox(answer);
        MaybeStartUpdateCheck();
        const std::vector<HeadlessBox> shown = answered.Shown();
        ASSERT_EQ(shown.size(), c.answers.size());
        EXPECT_EQ(shown[0].caption, "Update check");
        EXPECT_EQ(shown[0].type, UINT(MB_OKCANCEL | MB_ICONINFORMATION));
        // Only the start of the text is compared here, and the end of the second box below, so the
        // wording between can change.
        EXPECT_EQ(shown[0].text.Left(55), "At the same time as connecting to the IRC server, Kestr");
        if (shown.size() > 1) {
            EXPECT_EQ(shown[1].caption, "Okay, I'll beg...");
            EXPECT_EQ(shown[1].type, UINT(MB_YESNO | MB_ICONQUESTION));
            EXPECT_EQ(shown[1].text.Right(51), "Will you allow Kestrin to send this data after all?");
        }
        // The answer is stored in both settings: consent sets the first and leaves the second at
        // 0, refusal does the reverse. A refusal leaves the last check's date untouched as well.
        EXPECT_EQ(Setting("Allow check for updates"), c.allowed ? 1 : 0);
        EXPECT_EQ(Setting("Never check for updates"), c.allowed ? 0 : 1);
        if (c.allowed) {
            EXPECT_EQ(Outcome(), kStartedAndFailed);
        } else {
            ExpectNoCheck(0);
        }
    }
    // Once allowed, nobody is asked again.
    Set("Allow check for updates", 1);
    // The last case ended in a refusal and left this at 1, which would stop the check before the
    // consent mattered.
    Set("Never check for updates", 0);
    Set("Last update check", 0);
    MaybeStartUpdateCheck();
    EXPECT_EQ(Outcome(), kStartedAndFailed);
}

TEST(RunUpdateCheck, WithoutAWindowNothingIsPostedAnywhere)
{
    const std::string server = "127.0.0.1:" + std::to_string(ScriptedServer::ClosedPort());
    setenv("KESTRIN_UPDATE_SERVER", server.c_str(), 1);
    // Clears out what earlier tests may have left, so a message found below can only come from
    // this check.
    PumpPending();
    EXPECT_EQ(RunUpdateCheck(nullptr), 0u);
    MSG msg;
    // With a null window PeekMessage also finds messages posted to the thread itself, which is
    // where PostMessage puts one that has no window.
    EXPECT_FALSE(PeekMessage(&msg, nullptr, UM_UpdateCheck, UM_UpdateCheck, PM_REMOVE));
    unsetenv("KESTRIN_UPDATE_SERVER");
}

TEST(RunUpdateCheck, AsksOurServerForTheVersionFileWithThisInstallationsId)
{
    CannedHttpPeer peer("HTTP/1.0 200 OK\r\nContent-Length: 35\r\n\r\nMajor-Version: 1\nMinor-Version: 60\n");
    setenv("KESTRIN_UPDATE_SERVER", peer.Address().c_str(), 1);
    MessageLog log({UM_UpdateCheck});
    RecordingWnd main(log, "main");
    ASSERT_TRUE(main.CreateTop(CRect(0, 0, 100, 100), WS_OVERLAPPEDWINDOW));
    // Called directly, so the window's messages wait in the queue until PumpUntil delivers them.
    RunUpdateCheck(main.GetSafeHwnd());
    ASSERT_TRUE(PumpUntil([&] { return log.Of(UM_UpdateCheck).size() == 2; }));
    EXPECT_EQ(log.Of(UM_UpdateCheck).at(1).wParam, WPARAM(UpdateNewerVersion));
    // The major version is in the upper 16 bits and the minor in the lower: 1.60 becomes 65536 +
    // 60 = 65596.
    EXPECT_EQ(log.Of(UM_UpdateCheck).at(1).lParam, LPARAM(1 << 16 | 60));
    ASSERT_EQ(peer.Requests().size(), 1u);
    EXPECT_EQ(peer.Requests()[0], "GET /Software/Kestrin/version.txt?version=1.51&id=" + MachineId().str() +
                                      " HTTP/1.0\r\nHost: " + peer.Address() + "\r\n\r\n");
    // The environment belongs to the whole process, so a value left here would reach the tests
    // that follow.
    unsetenv("KESTRIN_UPDATE_SERVER");
    main.DestroyWindow();
}

TEST(UpdateServer, IsAReservedNameUnlessTheEnvironmentNamesAnother)
{
    unsetenv("KESTRIN_UPDATE_SERVER");
    // Without the variable the name can't resolve, so no real host is asked.
    EXPECT_EQ(UpdateServer().Right(8), ".invalid");
    setenv("KESTRIN_UPDATE_SERVER", "localhost:8080", 1);
    EXPECT_EQ(UpdateServer(), "localhost:8080");
    unsetenv("KESTRIN_UPDATE_SERVER");
}

// --- showing the outcome ---

class ShowResultTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_app.SetRegistryKey("Orvanne");
        // The preferences are a global that the fixture owns from here until TearDown deletes
        // them.
        g_state.userPrefs = new CUserPrefs;
        // These two entries give the colour numbers in the expected lines: 5 is written as "05"
        // after the colour code and 12 as "12".
        g_state.userPrefs->m_Colour[13] = 5;
        g_state.userPrefs->m_Colour[14] = 12;
        PumpPending();
        ASSERT_TRUE(m_top.CreateEx(0, nullptr, "top", WS_POPUP | WS_VISIBLE, RECT{0, 0, 600, 300}, nullptr, 0));
        ASSERT_TRUE(m_pane.Create(RECT{0, 0, 600, 300}, &m_top, 1));
        g_state.currentOutput = &m_pane;
        // The observer sees the text with its control codes, before the pane has turned them into
        // formatting.
        SetCurrentOutputObserver([this](const CString& text) { written.push_back(text.str()); });
    }
    void TearDown() override
    {
        // The observer holds a pointer to this fixture and the current output points to the pane,
        // so both are reset before what they refer to goes away.
        SetCurrentOutputObserver(nullptr);
        g_state.currentOutput = nullptr;
        m_pane.DestroyWindow();
        m_top.DestroyWindow();
        delete g_state.userPrefs;
        g_state.userPrefs = nullptr;
        PumpPending();
    }

    std::string History()
    {
        std::string text(1 << 16, '\0');
        // GetText fills the buffer and returns the length, to which the string is then cut.
        text.resize(m_pane.GetText(text.data(), int(text.size())));
        return text;
    }

    std::vector<std::string> written;
    HeadlessBoxes boxes;

private:
    TempConfig m_config;
    CWinApp m_app{"Kestrin"};
    CWnd m_top;
    COutputWnd m_pane{1};
};

TEST_F(ShowResultTest, TheStartAndEachOutcomeAreALineInTheCurrentPane)
{
    ShowUpdateCheckResult(UpdateCheckStarted, 0);
    ShowUpdateCheckResult(UpdateUpToDate, 0);
    ShowUpdateCheckResult(UpdateCheckFailed, 0);
    // This code adds no line: four calls leave three lines.
    ShowUpdateCheckResult(13, 0);
    // The literals are split after \x03 because the digits of the colour would otherwise be read
    // as part of the hex escape. In the pane's own text below the codes are gone and the words
    // remain.
    EXPECT_EQ(written, (std::vector<std::string>{
                           "\x03" "05- Checking for newer version of software...",
                           "\x03" "05- This version of \x1f" "Kest\x1f" "rin is up-to-date.",
                           "\x03" "05- Update check failed. \x03" "12Don't worry, we'll check again in a month or so.",
                       }));
    EXPECT_EQ(History(), "- Checking for newer version of software...\r\n"
                         "- This version of Kestrin is up-to-date.\r\n"
                         "- Update check failed. Don't worry, we'll check again in a month or so.\r\n");
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(ShowResultTest, ANewerVersionOffersTheProductPage)
{
    TempDir program;
    program.Write("help/kestrin.html", "<html></html>");
    // The program folder is a global, so it is put back before the first ASSERT, which could leave
    // the test early.
    const CString savedFolder = g_programFolder;
    g_programFolder = CString(program.Path().c_str()) + "\\";
    boxes.ExpectBox(IDNO);
    boxes.ExpectBox(IDYES);
    // Major 2 and minor 3 are packed as the check posts them and appear as 2.3. The answer is No,
    // so no document may have been opened by the next line.
    ShowUpdateCheckResult(UpdateNewerVersion, LPARAM(2) << 16 | 3);
    EXPECT_TRUE(HeadlessDisplay::Active()->OpenedDocuments().empty());
    ShowUpdateCheckResult(UpdateNewerVersion, LPARAM(1) << 16 | 52);
    EXPECT_EQ(HeadlessDisplay::Active()->OpenedDocuments(),
              std::vector<CString>{(program / "help/kestrin.html").c_str()});
    g_programFolder = savedFolder;

    const std::vector<HeadlessBox> shown = boxes.Shown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].caption, "New version available");
    EXPECT_EQ(shown[0].type, UINT(MB_YESNO | MB_ICONINFORMATION));
    EXPECT_EQ(shown[0].text, "There is a new version of Kestrin available. You have version 1.51, and the latest version "
                             "is 2.3. Would you like to visit the Kestrin website now so that you can download the new "
                             "version?");
    EXPECT_NE(shown[1].text.Find("latest version is 1.52."), -1);
    // A newer version is announced in the box alone, without a line in the pane.
    EXPECT_TRUE(written.empty());
}

TEST_F(ShowResultTest, AProductPageThatCannotBeOpenedIsReportedWithItsAddress)
{
    // The folder has no help page in it, so opening the product page fails after the Yes.
    TempDir empty;
    const CString savedFolder = g_programFolder;
    g_programFolder = CString(empty.Path().c_str()) + "\\";
    boxes.ExpectBox(IDYES);
    boxes.ExpectBox(IDOK);
    ShowUpdateCheckResult(UpdateNewerVersion, LPARAM(2) << 16 | 0);
    g_programFolder = savedFolder;

    const std::vector<HeadlessBox> shown = boxes.Shown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].caption, "URL Error");
    EXPECT_EQ(shown[1].type, UINT(MB_OK | MB_ICONWARNING));
    // Position 0 means that the text begins with this sentence; the two checks after it accept any
    // position.
    EXPECT_EQ(shown[1].text.Find("There was a problem opening the ordering page.\n\n"), 0);
    EXPECT_NE(shown[1].text.Find("you can manually load the URL:\n\n"), -1);
    EXPECT_NE(shown[1].text.Find("kestrin.html"), -1);
}

}  // namespace
