// Direct connections in the kestrin program on a real X server, by pointer and keys only, with a
// real second client (irssi) on a real ngircd. The peer offers a file of which the program holds
// the start: the offer window comes, asks the peer to resume and shows "Resume", which a click
// takes; the rest arrives byte-exact. A "/dcc send" typed into the command line opens the
// transfer window, caught mid-way while the peer is held, with its bar and rate. A "/dcc chat"
// typed there opens the chat window, which carries lines both ways. "/PlumConnect" to a second
// kestrin opens a chat on both sides over its direct line. Each window is photographed.
#include "Framework.h"
#include "support/NgircdServer.h"
#include "support/PeerClient.h"
#include "support/XInput.h"
#include "tests/gui/KestrinOnX.h"
#include "ui/NonClient.h"
#include "windows/ControlBarWnd.h"
#include "windows/PlumWnd.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

const RECT kCommandLine{20, 420, 520, 460};

std::string Place(int index, const char* name, const RECT& r)
{
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "%08i", index);
    const std::string p = prefix;
    return "\"" + p + "Name\"=\"" + name + "\"\n\"" + p + "Password\"=\"\"\n\"" + p + "Logging\"=" + KestrinOnX::Dword(0) + "\n\"" + p +
           "PositionLeft\"=" + KestrinOnX::Dword(r.left) + "\n\"" + p + "PositionTop\"=" + KestrinOnX::Dword(r.top) + "\n\"" + p +
           "PositionRight\"=" + KestrinOnX::Dword(r.right) + "\n\"" + p + "PositionBottom\"=" + KestrinOnX::Dword(r.bottom) + "\n";
}

// The one server, the command line's place and no MOTD window; the DCC settings are the
// program's own.
std::string More(uint16_t port)
{
    return "[HKEY_CURRENT_USER\\Software\\Orvanne\\Kestrin\\Servers]\n\"Server1\"=\"127.0.0.1\"\n\"Port1\"=" + KestrinOnX::Dword(port) +
           "\n\n[HKEY_CURRENT_USER\\Software\\Orvanne\\Kestrin\\Channels]\n\"Count\"=" + KestrinOnX::Dword(1) + "\n" +
           Place(0, "~CommandLine", kCommandLine) +
           "\n[HKEY_CURRENT_USER\\Software\\Orvanne\\Kestrin\\Misc]\n\"Hide MOTDs\"=" + KestrinOnX::Dword(1) + "\n";
}

RECT Offset(const RECT& r, POINT by)
{
    return RECT{r.left + by.x, r.top + by.y, r.right + by.x, r.bottom + by.y};
}

// A file's bytes that no run of zeros or repeats could fake.
std::string Pattern(std::size_t size, unsigned seed)
{
    std::string bytes(size, '\0');
    uint32_t x = seed * 2654435761u + 1;
    for (char& c : bytes) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        c = char(x);
    }
    return bytes;
}

std::string ReadWhole(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The blues of an active caption's gradient.
bool ActiveBlue(COLORREF c)
{
    return std::abs(GetRValue(c) - 8) <= 40 && std::abs(GetGValue(c) - 66) <= 40 && std::abs(GetBValue(c) - 168) <= 40;
}

// The active document window's caption inside the area: the box round the rows that are mostly
// its blue (an icon's few blue pixels elsewhere are no caption); empty when there is none.
RECT ActiveCaption(const Surface& shot, const RECT& area)
{
    RECT box{area.right, area.bottom, area.left, area.top};
    for (int y = area.top; y < area.bottom; ++y) {
        int n = 0, first = area.right, last = area.left;
        for (int x = area.left; x < area.right; ++x)
            if (ActiveBlue(shot.GetPixel(x, y))) {
                ++n;
                first = std::min(first, x);
                last = std::max(last, x + 1);
            }
        if (n < 60)
            continue;
        box.left = std::min<LONG>(box.left, first);
        box.top = std::min<LONG>(box.top, y);
        box.right = std::max<LONG>(box.right, last);
        box.bottom = std::max<LONG>(box.bottom, y + 1);
    }
    return box.left < box.right && box.bottom - box.top < 30 ? box : RECT{};
}

// The left edge of the window whose caption that is: where the workspace's grey begins on its left.
int WindowLeft(const Surface& shot, const RECT& caption, const RECT& workspace)
{
    // Along the caption's top row, above its icon.
    const int row = caption.top + 1;
    int left = caption.left;
    while (left > workspace.left && shot.GetPixel(left - 1, row) != GetSysColor(COLOR_APPWORKSPACE))
        --left;
    return left;
}

class DCCWindowsGuiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const std::string missing = KestrinOnX::Missing(false); !missing.empty())
            GTEST_SKIP() << missing << "; gui test skipped";
        if (!NgircdServer::Available())
            GTEST_SKIP() << "ngircd is not installed (Debian package \"ngircd\"); gui test skipped";
        if (!PeerClient::Available())
            GTEST_SKIP() << "the second client is not installed (Debian packages \"" << PeerClient::Packages()
                         << "\"); gui test skipped";
        ASSERT_TRUE(irc.Start());
        ASSERT_TRUE(bob.Connect(irc.Port(), "bob"));
        ASSERT_TRUE(kestrin.Start(false, KestrinOnX::Settings(More(irc.Port()))));
        const FrameLayout frame = ComputeFrame(WS_OVERLAPPEDWINDOW, 0, KestrinOnX::kWidth, KestrinOnX::kHeight);
        client = kestrin.Frame(frame.client.left, frame.client.top);
        clientWidth = frame.client.right - frame.client.left;
        const FrameLayout edge = ComputeFrame(WS_CHILD | WS_VISIBLE, WS_EX_CLIENTEDGE, clientWidth, 200);
        documents = POINT{client.x + edge.client.left, client.y + CControlBarWnd::Height + edge.client.top};
        workspace = RECT{documents.x, documents.y, client.x + clientWidth - 4, kestrin.Frame(0, KestrinOnX::kHeight - 30).y};
        Connect(kestrin);
    }

    // Connect: the bar's first button, Return for the dialog's Connect.
    void Connect(KestrinOnX& app)
    {
        ASSERT_TRUE(XClickAt(app.Name(), client.x + 20, client.y + 17)) << "the X test extension (libXtst) is missing";
        const auto connect = [&] {
            for (const XTopWindow& w : XProgramWindows(app.Name(), "kestrin"))
                if (w.title == "Connect") return true;
            return false;
        };
        ASSERT_TRUE(KestrinOnX::WaitUntil(std::chrono::seconds(20), connect)) << "no connect dialog";
        ASSERT_TRUE(XPressKey(app.Name(), "Return"));
        ASSERT_TRUE(KestrinOnX::WaitUntil(std::chrono::seconds(30), [&] { return !connect(); }))
            << "the connect dialog did not close: the client did not register";
    }

    // A click on the control bar's text pane opens the command line, where the line is typed.
    void Type(const std::string& line) { Type(kestrin, line); }
    void Type(KestrinOnX& app, const std::string& line)
    {
        ASSERT_TRUE(XClickAt(app.Name(), client.x + clientWidth - 200, client.y + 20));
        const RECT caption = CommandLineCaption();
        app.WaitForScreen("the command line, active", [&](const Surface& s) { return CountNear(s, RGB(8, 66, 168), 40, caption) > 500; });
        ASSERT_FALSE(HasFailure());
        ASSERT_TRUE(XTypeText(app.Name(), line));
        ASSERT_TRUE(XPressKey(app.Name(), "Return"));
    }

    // The switch bar's buttons, along the frame's bottom.
    static RECT SwitchBar(const KestrinOnX& app)
    {
        return RECT{app.Frame(24, KestrinOnX::kHeight - 22).x, app.Frame(0, KestrinOnX::kHeight - 22).y,
                    app.Frame(KestrinOnX::kWidth - 100, 0).x, app.Frame(0, KestrinOnX::kHeight - 6).y};
    }

    // Where the command line's caption is on the screen.
    RECT CommandLineCaption() const
    {
        return Offset(RECT{kCommandLine.left + 4, kCommandLine.top + 4, kCommandLine.right - 40, kCommandLine.top + 18}, documents);
    }

    // Waits for the active document window to be a chat window with some text in its pane (of
    // any colour: inside the window's edges, what is not the pane's white), and gives its caption.
    // The command line, active still while the chat opens, holds text too: its caption is no chat's.
    RECT WaitForChat(KestrinOnX& app, const char* what)
    {
        RECT caption{};
        const RECT commandLine = CommandLineCaption();
        app.WaitForScreen(what, [&](const Surface& s) {
            caption = ActiveCaption(s, workspace);
            if (caption.right - caption.left < 100)
                return false;
            if (caption.top < commandLine.bottom && caption.bottom > commandLine.top - 4)
                return false;
            const RECT body{WindowLeft(s, caption, workspace) + 8, caption.bottom + 2, caption.right - 8,
                            std::min<LONG>(caption.bottom + 60, workspace.bottom)};
            int text = 0;
            for (int y = body.top; y < body.bottom; ++y)
                for (int x = body.left; x < body.right; ++x) {
                    const COLORREF c = s.GetPixel(x, y);
                    text += GetRValue(c) + GetGValue(c) + GetBValue(c) < 450;
                }
            return text > 40;
        }, std::chrono::seconds(60));
        return caption;
    }

    // Waits until the pane below the caption shows something new.
    void WaitForNewText(KestrinOnX& app, const RECT& caption, const Surface& before, const char* what)
    {
        const RECT body{WindowLeft(before, caption, workspace), caption.bottom, caption.right, std::min<LONG>(caption.bottom + 120, workspace.bottom)};
        app.WaitForScreen(what, [&](const Surface& s) {
            int changed = 0;
            for (int y = body.top; y < body.bottom; ++y)
                for (int x = body.left; x < body.right; ++x) changed += s.GetPixel(x, y) != before.GetPixel(x, y);
            return changed > 40;
        }, std::chrono::seconds(60));
    }

    NgircdServer irc;
    PeerClient bob;
    KestrinOnX kestrin;
    TempDir offered;
    POINT client{}, documents{};
    int clientWidth = 0;
    RECT workspace{};
};

TEST_F(DCCWindowsGuiTest, TheOfferWindowResumesAndTheFileArrives)
{
    const std::string bytes = Pattern(900000, 7);
    offered.Write("talk.ogg", bytes);
    // An earlier attempt got this far, into the folder the program receives to. Its bytes are
    // its own, so that the result tells a resume (they stay) from an overwrite (they go).
    const std::string held = Pattern(300000, 8);
    kestrin.Home().Write("dcc/talk.ogg", held);
    ASSERT_TRUE(bob.Command("/dcc send guitest " + offered / "talk.ogg"));
    // The first offer brings a tip, which Return takes away; the offer waits, minimised, as a
    // button on the switch bar, and a click opens it.
    ASSERT_TRUE(KestrinOnX::WaitUntil(std::chrono::seconds(30), [&] {
        for (const XTopWindow& w : XProgramWindows(kestrin.Name(), "kestrin"))
            if (w.title == "For your information...") return true;
        return false;
    })) << "no tip about the offer";
    // A key that reaches the tip before it has the focus is lost: pressed again while it stays.
    const auto tipGone = [&] {
        for (const XTopWindow& w : XProgramWindows(kestrin.Name(), "kestrin"))
            if (w.title == "For your information...") return false;
        return true;
    };
    kestrin.WaitForFocus("For your information...");
    for (int press = 0; press < 6 && !tipGone(); ++press) {
        ASSERT_TRUE(XPressKey(kestrin.Name(), "Return"));
        KestrinOnX::WaitUntil(std::chrono::seconds(10), tipGone);
    }
    if (!tipGone())
        kestrin.Save("gui-DCCOffer-failed.png");
    ASSERT_TRUE(tipGone()) << "the tip about the offer stayed";
    const RECT switchBar = SwitchBar(kestrin);
    kestrin.WaitForScreen("the offer's button on the switch bar",
                          [&](const Surface& s) { return CountNear(s, RGB(255, 0, 0), 60, switchBar) > 20; });
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(XClickAt(kestrin.Name(), switchBar.left + 40, (switchBar.top + switchBar.bottom) / 2));

    // The offer window, active; its accept button below the sender and the name, first asking
    // the peer to resume and then, enabled in black, saying "Resume" (a short word: no
    // "Trying resume", no "Accept (new file)").
    RECT caption{};
    kestrin.WaitForScreen("the offer window", [&](const Surface& s) {
        caption = ActiveCaption(s, workspace);
        return caption.right - caption.left > 100;
    });
    ASSERT_FALSE(HasFailure());
    const int left = WindowLeft(kestrin.Screen(), caption, workspace);
    const RECT accept{left + 20, caption.top + 86, left + 144, caption.top + 102};
    const auto inkWidth = [&](const Surface& s) {
        int from = accept.right, to = accept.left;
        for (int x = accept.left; x < accept.right; ++x)
            if (CountNear(s, RGB(0, 0, 0), 40, RECT{x, accept.top + 3, x + 1, accept.bottom - 3}) > 0) {
                from = std::min(from, x);
                to = std::max(to, x + 1);
            }
        return to - from;
    };
    // The answer travels through the server and the peer, which a busy machine slows.
    kestrin.WaitForScreen("\"Resume\" on the accept button", [&](const Surface& s) {
        const int width = inkWidth(s);
        return width > 25 && width < 60;
    }, std::chrono::seconds(90));
    if (HasFailure())
        kestrin.Save("gui-DCCOffer-failed.png");
    ASSERT_FALSE(HasFailure()) << "the peer's log:\n" << bob.Log("");
    kestrin.Save("gui-DCCOffer.png");

    // A click takes it: our bytes stay and the rest arrives.
    ASSERT_TRUE(XClickAt(kestrin.Name(), (accept.left + accept.right) / 2, (accept.top + accept.bottom) / 2));
    const std::string path = kestrin.Home() / "dcc/talk.ogg";
    EXPECT_TRUE(KestrinOnX::WaitUntil(std::chrono::seconds(30), [&] { return ReadWhole(path).size() == bytes.size(); }))
        << ReadWhole(path).size() << " bytes arrived; the peer's log:\n" << bob.Log("");
    EXPECT_TRUE(ReadWhole(path) == held + bytes.substr(held.size())) << "the file is not the held part and the rest";
}


TEST_F(DCCWindowsGuiTest, OurSendShowsItsBarAndRateMidWayAndArrives)
{
    // Large and sparse: quick to make, long enough on the wire to be caught while the peer is held.
    const uint64_t size = uint64_t(512) << 20;
    std::filesystem::resize_file((std::ofstream(offered / "disk.img", std::ios::binary), offered / "disk.img"), size);
    Type("/dcc send bob " + offered / "disk.img");
    ASSERT_FALSE(HasFailure());
    // Held once it has taken a part (a 32nd of the file: a stretch of the bar): the transfer
    // stands mid-way.
    const std::string copy = bob.Downloads() + "/disk.img";
    const auto received = [&] {
        std::error_code error;
        const uintmax_t n = std::filesystem::file_size(copy, error);
        return error ? uintmax_t(0) : n;
    };
    ASSERT_TRUE(KestrinOnX::WaitUntil(std::chrono::seconds(120), [&] { return received() >= size / 32; }))
        << "the peer took only " << received() << " bytes";
    ASSERT_TRUE(bob.Pause());
    ASSERT_LT(received(), size) << "the transfer ended before it could be held";
    // The transfer window, active, with its bar partly filled in dark blue.
    RECT caption{};
    int left = 0;
    kestrin.WaitForScreen("the transfer window with a partly filled bar", [&](const Surface& s) {
        caption = ActiveCaption(s, workspace);
        if (caption.right - caption.left < 100)
            return false;
        left = WindowLeft(s, caption, workspace);
        const RECT body{left, caption.bottom, caption.right, std::min<LONG>(caption.bottom + 100, workspace.bottom)};
        return CountNear(s, RGB(0, 0, 128), 30, body) > 20;
    }, std::chrono::seconds(60));
    if (HasFailure())
        kestrin.Save("gui-DCCTransfer-failed.png");
    ASSERT_FALSE(HasFailure());
    // The fourth line: the time left at the rate, in black and longer than a word. The rate is
    // measured over spans of seconds, and a peer held through a whole span is "Stalled" (red): so
    // the peer is let go for a few more MiB every other second until the rate shows, the
    // transfer moving in steps as a slow line's would.
    const RECT fourthLine{left, caption.bottom + 47, left + 150, caption.bottom + 58};
    const auto rateShown = [&](const Surface& s) {
        if (CountNear(s, RGB(255, 0, 0), 60, fourthLine) > 0)
            return false;
        int right = fourthLine.left;
        for (int x = fourthLine.left; x < fourthLine.right; ++x)
            if (CountNear(s, RGB(0, 0, 0), 60, RECT{x, fourthLine.top, x + 1, fourthLine.bottom}) > 0)
                right = x + 1;
        return CountNear(s, RGB(0, 0, 0), 60, fourthLine) > 30 && right - fourthLine.left > 90;
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    bool shown = false;
    while (!shown && std::chrono::steady_clock::now() < deadline) {
        shown = KestrinOnX::WaitUntil(std::chrono::seconds(2), [&] { return rateShown(kestrin.Screen()); });
        if (!shown) {
            const uintmax_t before = received();
            ASSERT_TRUE(bob.Continue());
            KestrinOnX::WaitUntil(std::chrono::seconds(5), [&] { return received() >= before + (2 << 20); });
            ASSERT_TRUE(bob.Pause());
            ASSERT_LT(received(), size) << "the transfer ended before its rate showed";
        }
    }
    kestrin.Save("gui-DCCTransfer.png");
    ASSERT_TRUE(shown) << "no rate in the transfer window's fourth line";
    ASSERT_TRUE(bob.Continue());
    EXPECT_TRUE(KestrinOnX::WaitUntil(std::chrono::seconds(300), [&] { return received() == size; }));
}

TEST_F(DCCWindowsGuiTest, AChatTypedForOpensItsWindowAndCarriesLinesBothWays)
{
    Type("/dcc chat bob");
    ASSERT_FALSE(HasFailure());
    // The peer takes it at once; its line shows in our chat window, which is the active one, and
    // what is typed there reaches it.
    ASSERT_TRUE(bob.WaitForLogText("", "DCC CHAT connection with guitest"));
    ASSERT_TRUE(bob.Command("/msg =guitest hello over the wire"));
    const RECT caption = WaitForChat(kestrin, "the chat window with the peer's line");
    if (HasFailure())
        kestrin.Save("gui-DCCChat-failed.png");
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(XTypeText(kestrin.Name(), "hi bob, all fine here"));
    ASSERT_TRUE(XPressKey(kestrin.Name(), "Return"));
    EXPECT_TRUE(bob.WaitForLogText("=guitest", "hi bob, all fine here"));
    const Surface before = kestrin.Screen();
    ASSERT_TRUE(bob.Command("/action =guitest waves"));
    WaitForNewText(kestrin, caption, before, "the peer's action");
    kestrin.Save("gui-DCCChat.png");
}

// /PlumConnect to another user of this program: it learns their direct line from WHOIS and
// opens a chat over it, which opens on their side without a question; lines go both ways.
TEST_F(DCCWindowsGuiTest, PlumConnectOpensAChatWithASecondKestrin)
{
    KestrinOnX other;
    ASSERT_TRUE(other.Start(false, KestrinOnX::Settings(More(irc.Port()) + "\n[HKEY_CURRENT_USER\\Software\\Orvanne\\Kestrin\\Nicknames]\n"
                                                                        "\"Name1\"=\"guitestb\"\n")));
    Connect(other);
    ASSERT_FALSE(HasFailure());

    Type("/PlumConnect guitestb");
    ASSERT_FALSE(HasFailure());
    // Their chat window waits as a button on the switch bar, marked; a click brings it up.
    const RECT switchBar = SwitchBar(other);
    other.WaitForScreen("the chat's button on the other side's switch bar",
                        [&](const Surface& s) { return CountNear(s, RGB(255, 0, 0), 60, switchBar) > 20; }, std::chrono::seconds(60));
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(XClickAt(other.Name(), switchBar.left + 40, (switchBar.top + switchBar.bottom) / 2));
    const RECT theirs = WaitForChat(other, "the chat window on the other side");
    if (HasFailure())
        other.Save("gui-PlumConnect-other-failed.png");
    ASSERT_FALSE(HasFailure());
    const RECT ours = WaitForChat(kestrin, "our chat window");
    if (HasFailure())
        kestrin.Save("gui-PlumConnect-failed.png");
    ASSERT_FALSE(HasFailure());

    const Surface theirsBefore = other.Screen();
    ASSERT_TRUE(XTypeText(kestrin.Name(), "hello over the direct line"));
    ASSERT_TRUE(XPressKey(kestrin.Name(), "Return"));
    WaitForNewText(other, theirs, theirsBefore, "our line on the other side");
    ASSERT_FALSE(HasFailure());

    const Surface oursBefore = kestrin.Screen();
    ASSERT_TRUE(XTypeText(other.Name(), "and back again"));
    ASSERT_TRUE(XPressKey(other.Name(), "Return"));
    WaitForNewText(kestrin, ours, oursBefore, "their line on our side");
    kestrin.Save("gui-PlumConnect.png");
    other.Save("gui-PlumConnect-other.png");
}

}  // namespace
