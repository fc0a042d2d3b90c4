// Direct connections with a real second client (irssi under tmux, and weechat) over a real
// ngircd: files both ways byte-exact, taken at once and through the offer window, a resume that the peer accepts,
// and a DCC chat with lines and actions both ways. Then hostile offers from a raw client through
// the same server: each is refused with a note, and nothing in the folder changes.
#include "ClientSide.h"

#include "commands/BuiltInCommands.h"
#include "commands/CommandGroup.h"
#include "commands/CommandProcessor.h"
#include "core/Idiots.h"
#include "dcc/DCCChatWnd.h"
#include "irc/IRCAddress.h"
#include "dcc/DCCControl.h"
#include "dcc/DCCPlugIn.h"
#include "dcc/DCCPlugInWnd.h"
#include "dcc/DCCQueryDlg.h"
#include "dcc/DCCQueryWnd.h"
#include "dcc/DCCRelease.h"
#include "dcc/DCCWnd.h"
#include "script/SystemVariables.h"
#include "support/DCCPlugInLog.h"
#include "support/LineClient.h"
#include "support/OutsideProcess.h"
#include "support/NgircdTest.h"
#include "support/PaneLines.h"
#include "support/PeerClient.h"
#include "windows/InputWnd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// A file's bytes that no run of zeros or repeats could fake.
std::string Pattern(std::size_t size, unsigned seed)
{
    std::string bytes(size, '\0');
    // The state wraps modulo 2^32 and must not be zero, because the shifts and XORs below would
    // then give zeros for the whole file. Seed 1 starts at 2654435762. The same seed gives the
    // same bytes, so each test needs only its own copy for comparison.
    uint32_t x = seed * 2654435761u + 1;
    for (char& c : bytes) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        // Only the low byte of the 32-bit state is kept, while the whole state carries on to the
        // next round.
        c = char(x);
    }
    return bytes;
}

// Returns an empty string when the file can't be opened, so a caller's comparison with the
// expected bytes fails instead of this helper. Binary mode keeps line-end bytes as they are on
// disk.
std::string ReadWhole(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void WriteWhole(const std::string& path, const std::string& bytes)
{
    // The stream is a temporary: it is flushed and closed at the end of this statement, so the
    // file is complete when the function returns. An existing file is replaced.
    std::ofstream(path, std::ios::binary) << bytes;
}

// Fixture for the transfer, chat and telnet tests: a server, a client already connected to it as
// kestrin, and two peers that each test connects for itself. Offers are taken without asking
// unless a test changes that, and received files land in the "in" folder of `downloads`.
class DCCPeersTest : public NgircdTest {
protected:
    void SetUp() override
    {
        // Checked before the base class sets up, so that a machine without the peer's programs
        // skips without starting a server.
        if (!PeerClient::Available())
            GTEST_SKIP() << "the peer's programs are not installed (Debian packages \"" << PeerClient::Packages()
                         << "\"); integration test skipped";
        NgircdTest::SetUp();
        // A skip or a fatal failure in the base SetUp returns only from that function, so it has
        // to be asked about here. Going on would use a server that may not be running.
        if (IsSkipped() || HasFatalFailure()) return;
        client = std::make_unique<ClientSide>(false);
        client->Configure(0, "127.0.0.1", Server().Port());
        // The client side makes no command processor, so the fixture supplies one with the
        // built-in commands; Run() depends on it. These globals exist only if `client` does, and
        // TearDown relies on that.
        g_systemVariables = new SystemVariables;
        g_commandProcessor = new CommandProcessor;
        auto* group = new CommandGroup;
        AddBuiltInCommands(*group);
        g_commandProcessor->InsertGroup(group, 0);
        WatchedConnectDlg dialog;
        // Zero is the dialog's result for a connection that was made. A failed assertion here ends
        // SetUp, and the test body then does not run.
        ASSERT_EQ(client->ConnectThroughTheDialog(dialog), 0);
        ASSERT_EQ(g_state.connected, 1);
        ASSERT_NE(g_dccControl, nullptr);
        downloads.MakeFolder("in");
        // Received files go one level below the root of `downloads`. That leaves room beside "in"
        // for a file that a name such as "../outside.txt" would reach, which the hostile offers
        // test uses.
        g_dccControl->SetTypeFolder(0, (downloads / "in").c_str());
        g_dccControl->SetAllow(CDCCControl::AllowEverybody);
        // With AskNever an allowed offer starts at once, with no offer window. Tests about the
        // offer window switch to AskAlways before the peer sends anything.
        g_dccControl->SetAutomatic(CDCCControl::AskNever);
    }
    void TearDown() override
    {
        // The peers stop first, while the client and the server are still there. Both calls are
        // made even if the test connected neither peer or SetUp was skipped.
        peer.Stop();
        weechat.Stop();
        // `client` is null when SetUp left early, and then the two globals were not made either.
        // They are deleted before the client side, whose settings and main window still exist at
        // that point.
        if (client) {
            delete g_commandProcessor;
            g_commandProcessor = nullptr;
            delete g_systemVariables;
            g_systemVariables = nullptr;
            client.reset();
        }
        DCCRelease::DeleteAll();
        NgircdTest::TearDown();
    }

    // Runs a command line to its end on this thread; the telnet test counts on its window being
    // there as soon as this returns. What the network has to answer still needs the message loop,
    // so callers pump afterwards.
    void Run(const std::string& line) { g_commandProcessor->ProcessLine(line.c_str(), "", "", nullptr); }

    // Collects the main frame's document windows of one type by walking the MDI client's children
    // from the top of the Z order. The list is a snapshot of pointers it doesn't own: a window may
    // close during any pumping, so the waits in this file ask for a new list each time round.
    template <typename Window>
    std::vector<Window*> Windows() const
    {
        std::vector<Window*> found;
        for (HWND child = GetWindow(client->main->m_hWndMDIClient, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
            if (auto* window = dynamic_cast<Window*>(CWnd::FromHandle(child))) found.push_back(window);
        return found;
    }

    // Waits until a transfer window has finished; its status, or why there is none.
    std::string Finished()
    {
        // Stays null if nothing finishes within 30 seconds, and the text returned then differs
        // from any status a test expects, so the failure explains itself. If several windows have
        // finished, the last one in the walk is used.
        CDCCWnd* done = nullptr;
        PumpUntil([&] {
            for (CDCCWnd* window : Windows<CDCCWnd>())
                if (window->IsFinished()) done = window;
            return done != nullptr;
        }, std::chrono::seconds(30));
        return done ? done->GetStatus().str() : std::string("no finished transfer window");
    }

    // Waits until the peer's copy of a file is as long as expected and reads it.
    std::string PeerCopy(const std::string& name, std::size_t size) { return PeerCopy(peer, name, size); }
    // Waiting for the length is only the signal that the copy is complete; the caller must still
    // compare the bytes. On a timeout it returns whatever is there, possibly nothing, and that
    // comparison fails.
    std::string PeerCopy(const PeerClient& receiver, const std::string& name, std::size_t size)
    {
        const std::string path = receiver.Downloads() + "/" + name;
        PumpUntil([&] {
            std::error_code error;
            // For a missing file file_size sets `error` and returns the largest value, so the wait
            // goes on until the peer creates it.
            return std::filesystem::file_size(path, error) == size && !error;
        }, std::chrono::seconds(30));
        return ReadWhole(path);
    }

    // Whether the sender of a line the client received is on its ignore list.
    bool Ignored(const std::string& nick) const
    {
        Idiots& idiots = *g_state.userPrefs->GetIdiots();
        for (const std::string& raw : client->watcher->raws) {
            // The "!" ends the nick, so that looking for mallory1 does not also accept lines from
            // mallory10 to mallory14.
            if (raw.rfind(":" + nick + "!", 0) != 0)
                continue;
            IRCAddress sender;
            // Cuts the sender out of the raw line: from ":mallory5!user@host PRIVMSG ..." it takes
            // what stands between the colon and the first space, "mallory5!user@host".
            sender.Parse(raw.substr(1, raw.find(' ') - 1).c_str());
            for (int i = 0; i < idiots.GetCount(); ++i)
                if (idiots.Matches(idiots.GetAt(i), sender))
                    return true;
        }
        return false;
    }

    // Skips the test without weechat.
    bool WeechatMissing() const { return !PeerClient::Available(PeerClient::Kind::Weechat); }

    // Held by pointer because it can be built only once the server runs, and must be gone before
    // the server is taken down.
    std::unique_ptr<ClientSide> client;
    PeerClient peer;
    PeerClient weechat{PeerClient::Kind::Weechat};
    TempDir downloads;
    // Holds the files a sender reads from, apart from `downloads`, so a received file can't be
    // mistaken for its source.
    TempDir offered;
};

TEST_F(DCCPeersTest, AFileFromThePeerArrivesByteExactWhenTakenAtOnce)
{
    ASSERT_TRUE(peer.Connect(Server().Port(), "bob"));
    // 2097485 bytes: the 333 over 2 MiB make the last block a short one for any power-of-two block
    // size above one byte.
    const std::string bytes = Pattern(2 * 1024 * 1024 + 333, 1);
    offered.Write("photo.jpg", bytes);
    // The division binds tighter than the plus, so the file's full path is built first and then
    // appended to the command.
    ASSERT_TRUE(peer.Command("/dcc send kestrin " + offered / "photo.jpg"));
    EXPECT_EQ(Finished(), "Completed OK");
    // Compared inside EXPECT_TRUE, so a mismatch does not print two megabytes of binary data.
    EXPECT_TRUE(downloads.Read("in/photo.jpg") == bytes);
    EXPECT_TRUE(client->boxes.Shown().empty());
}

TEST_F(DCCPeersTest, AFileFromWeechatArrivesByteExact)
{
    // SetUp asked only for the default peer's programs, so a test that uses weechat has to ask for
    // it itself.
    if (WeechatMissing())
        GTEST_SKIP() << "weechat is not installed (" << PeerClient::Packages(PeerClient::Kind::Weechat) << ")";
    ASSERT_TRUE(weechat.Connect(Server().Port(), "carol"));
    const std::string bytes = Pattern(5 * 1024 * 1024 + 77, 6);
    offered.Write("song.flac", bytes);
    ASSERT_TRUE(weechat.Command("/dcc send kestrin " + offered / "song.flac"));
    EXPECT_EQ(Finished(), "Completed OK");
    EXPECT_TRUE(downloads.Read("in/song.flac") == bytes);
    EXPECT_TRUE(client->boxes.Shown().empty());
}

TEST_F(DCCPeersTest, AFileFromThePeerStreamsThroughTheRulesPlugIn)
{
    ASSERT_TRUE(g_dccControl->InstallPlugIn(DCC_GOOD));
    CDCCPlugIn* plugIn = g_dccControl->GetPlugIn(0);
    // Reads the plug-in's own record through a function its module exports. The pointer is valid
    // only while that module stays loaded.
    auto log = reinterpret_cast<const char* (*)()>(GetProcAddress(plugIn->GetModule(), "TestLog"));
    ASSERT_NE(log, nullptr);
    ASSERT_TRUE(peer.Connect(Server().Port(), "bob"));
    const std::string bytes = Pattern(1024 * 1024 + 77, 5);
    offered.Write("scan.tst", bytes);
    ASSERT_TRUE(peer.Command("/dcc send kestrin " + offered / "scan.tst"));
    // The log is the signal to wait for here. Finished() would time out, since a transfer handled
    // by a plug-in opens no CDCCWnd, as the end of the test checks.
    ASSERT_TRUE(PumpUntil([&] { return std::string(log()).find("Finish") != std::string::npos; },
                          std::chrono::seconds(30)))
        << log();
    const std::string got = log();
    // The size in the log is 1048576 + 77 = 1048653. The 1 before the name is the transfer's
    // number, the same one CDCCPlugInWnd::Find takes below.
    EXPECT_NE(got.find("Start 1 scan.tst " + std::to_string(bytes.size())), std::string::npos) << got;
    EXPECT_NE(got.find(PlugInFinishLine(1, 0, bytes)), std::string::npos) << got;
    EXPECT_TRUE(downloads.Read("in/scan.tst") == bytes);
    CDCCPlugInWnd* window = CDCCPlugInWnd::Find(plugIn, 1);
    ASSERT_NE(window, nullptr);
    CString caption;
    window->GetWindowText(caption);
    EXPECT_EQ(caption, "scan.tst - bob");
    EXPECT_TRUE(Windows<CDCCWnd>().empty());
    EXPECT_TRUE(client->boxes.Shown().empty());
}

TEST_F(DCCPeersTest, AnOfferWindowResumesOurPartialFileWithThePeersAccept)
{
    g_dccControl->SetAutomatic(CDCCControl::AskAlways);
    ASSERT_TRUE(peer.Connect(Server().Port(), "bob"));
    const std::string bytes = Pattern(900000, 2);
    offered.Write("talk.ogg", bytes);
    // An earlier attempt got this far.
    downloads.Write("in/talk.ogg", bytes.substr(0, 300000));
    ASSERT_TRUE(peer.Command("/dcc send kestrin " + offered / "talk.ogg"));
    ASSERT_TRUE(PumpUntil([&] { return Windows<CDCCQueryWnd>().size() == 1; }, std::chrono::seconds(30)));
    CDCCQueryWnd* query = Windows<CDCCQueryWnd>().front();
    // The window can be open before its button offers to resume, so the text gets a wait of its
    // own. Clicking earlier would not test the resume.
    ASSERT_TRUE(PumpUntil([&] { return query->GetAcceptText() == "Resume"; }, std::chrono::seconds(30)))
        << query->GetAcceptText().str();
    EXPECT_EQ(query->GetResumePosition(), 300000u);
    // SendMessage returns only after the click has been handled. `query` is not touched after
    // this, because accepting may close its window.
    query->GetDialog()->GetDlgItem(CDCCQueryDlg::AcceptId)->SendMessage(BM_CLICK);
    EXPECT_EQ(Finished(), "Completed OK");
    // Comparing the whole file also covers the seam at byte 300000, where the kept part and the
    // received part meet.
    EXPECT_TRUE(downloads.Read("in/talk.ogg") == bytes);
}

// A file just over 4 GiB, of which we hold all but its last few MiB (both sparse): the resume
// crosses 2^32 with 64-bit positions and acknowledgements that wrap, and only the tail travels.
TEST_F(DCCPeersTest, AResumeAcrossFourGiBMovesOnlyTheTail)
{
    g_dccControl->SetAutomatic(CDCCControl::AskAlways);
    ASSERT_TRUE(peer.Connect(Server().Port(), "bob"));
    // `size` is 4298113024 and `held` is 4292870144, so 5 MiB travel: 2 MiB below the 2^32 mark
    // and 3 MiB above it.
    const uint64_t size = (uint64_t(1) << 32) + 3 * 1024 * 1024, held = (uint64_t(1) << 32) - 2 * 1024 * 1024;
    // The pattern fills the last 4 MiB and so starts 1 MiB below 2^32. Data written at a position
    // cut to 32 bits would leave it in the wrong place.
    const std::string tail = Pattern(4 * 1024 * 1024, 5);  // inside what travels
    const auto sparse = [&](const std::string& path, uint64_t length, bool withTail) {
        // resize_file needs a file that exists, so the left side of the comma creates an empty one
        // and the right side passes its path on. Growing it this way writes no data.
        std::filesystem::resize_file((std::ofstream(path, std::ios::binary), path), length);
        if (withTail) {
            // Opened for reading as well as writing, because writing alone would truncate the file
            // to nothing. `length` must be at least the tail's size, or the subtraction below
            // wraps.
            std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
            file.seekp(std::streamoff(length - tail.size()));
            file.write(tail.data(), std::streamsize(tail.size()));
        }
    };
    sparse(offered / "disk.img", size, true);
    sparse(downloads / "in/disk.img", held, false);
    ASSERT_TRUE(peer.Command("/dcc send kestrin " + offered / "disk.img"));
    ASSERT_TRUE(PumpUntil([&] { return Windows<CDCCQueryWnd>().size() == 1; }, std::chrono::seconds(30)));
    CDCCQueryWnd* query = Windows<CDCCQueryWnd>().front();
    ASSERT_TRUE(PumpUntil([&] { return query->GetAcceptText() == "Resume"; }, std::chrono::seconds(30)))
        << query->GetAcceptText().str();
    EXPECT_EQ(query->GetResumePosition(), held);
    query->GetDialog()->GetDlgItem(CDCCQueryDlg::AcceptId)->SendMessage(BM_CLICK);
    EXPECT_EQ(Finished(), "Completed OK");
    // Asserted before the tail is read, since the seek below counts back from this size. Only the
    // last 4 MiB are then read, not the whole 4 GiB.
    ASSERT_EQ(std::filesystem::file_size(downloads / "in/disk.img"), size);
    std::ifstream got(downloads / "in/disk.img", std::ios::binary);
    got.seekg(std::streamoff(size - tail.size()));
    std::string end(tail.size(), '\0');
    got.read(end.data(), std::streamsize(end.size()));
    EXPECT_TRUE(end == tail);
    // The count includes the part we already held. A 32-bit counter would have wrapped and would
    // show 3145728 here.
    EXPECT_EQ(Windows<CDCCWnd>().front()->GetDone(), size);
}

TEST_F(DCCPeersTest, OurSendArrivesAtThePeerByteExact)
{
    ASSERT_TRUE(peer.Connect(Server().Port(), "bob"));
    const std::string bytes = Pattern(3 * 1024 * 1024 + 5, 3);
    offered.Write("report.pdf", bytes);
    Run("/dcc send bob " + offered / "report.pdf");
    // This wait runs the client's loop, and that is what moves the outgoing data. Our own window
    // is asked for its status only after the peer has the full length.
    EXPECT_TRUE(PeerCopy("report.pdf", bytes.size()) == bytes);
    EXPECT_EQ(Finished(), "Completed OK");
    EXPECT_TRUE(client->boxes.Shown().empty());
}

TEST_F(DCCPeersTest, OurSendArrivesAtWeechatByteExact)
{
    if (WeechatMissing())
        GTEST_SKIP() << "weechat is not installed (" << PeerClient::Packages(PeerClient::Kind::Weechat) << ")";
    ASSERT_TRUE(weechat.Connect(Server().Port(), "carol"));
    const std::string bytes = Pattern(4 * 1024 * 1024 + 9, 7);
    offered.Write("slides.odp", bytes);
    Run("/dcc send carol " + offered / "slides.odp");
    EXPECT_TRUE(PeerCopy(weechat, "slides.odp", bytes.size()) == bytes) << "weechat's log:\n" << weechat.Log("");
    EXPECT_EQ(Finished(), "Completed OK");
    EXPECT_TRUE(client->boxes.Shown().empty());
}

TEST_F(DCCPeersTest, APeerResumesOurSendFromWhatItHas)
{
    ASSERT_TRUE(peer.Connect(Server().Port(), "bob"));
    const std::string bytes = Pattern(700000, 4);
    offered.Write("movie.avi", bytes);
    // The peer has the start already and asks to resume (its RESUME, our ACCEPT).
    WriteWhole(peer.Downloads() + "/movie.avi", bytes.substr(0, 250000));
    // Set before the offer goes out, so that the peer's answer to it is a resume. The 250000 bytes
    // are in its folder by then, and 450000 remain to be sent.
    ASSERT_TRUE(peer.Command("/set dcc_autoresume on"));
    Run("/dcc send bob " + offered / "movie.avi");
    // The partial copy is shorter than the 700000 waited for, so it can't pass for the finished
    // file.
    EXPECT_TRUE(PeerCopy("movie.avi", bytes.size()) == bytes);
    EXPECT_EQ(Finished(), "Completed OK");
}

TEST_F(DCCPeersTest, AChatCarriesLinesAndActionsBothWays)
{
    ASSERT_TRUE(peer.Connect(Server().Port(), "bob"));
    ASSERT_TRUE(peer.Command("/dcc chat kestrin"));
    // The window may come up before the connection stands, so both are waited for. No offer window
    // comes first, because SetUp chose AskNever.
    ASSERT_TRUE(PumpUntil([&] {
        const auto chats = Windows<CDCCChatWnd>();
        return chats.size() == 1 && chats.front()->IsConnected();
    }, std::chrono::seconds(30)));
    CDCCChatWnd& chat = *Windows<CDCCChatWnd>().front();
    const auto shows = [&](const std::string& part) {
        return PumpUntil([&] {
            const std::vector<std::string> lines = PaneLines(*chat.GetPane());
            return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
        }, std::chrono::seconds(20));
    };
    // Puts the text into the input line and sends it with Enter, so it takes the same way as a
    // line the user types, "/me" included.
    const auto type = [&](const std::string& text) {
        chat.GetInput()->SetWindowText(text.c_str());
        chat.GetInput()->SendMessage(WM_CHAR, '\r', 1);
    };
    // In the peer's commands "=kestrin" names the direct chat, so the text does not go through the
    // server as a private message would.
    ASSERT_TRUE(peer.Command("/msg =kestrin hello over the wire"));
    EXPECT_TRUE(shows("<bob> hello over the wire")) << ::testing::PrintToString(PaneLines(*chat.GetPane()));
    ASSERT_TRUE(peer.Command("/action =kestrin waves"));
    EXPECT_TRUE(shows("* bob waves")) << ::testing::PrintToString(PaneLines(*chat.GetPane()));
    type("hi bob");
    // The wait for the peer's log blocks, so it runs on another thread while this one keeps the
    // client's loop going. Blocking here could hold up the very line being waited for.
    EXPECT_TRUE(WhilePumping([&] { return peer.WaitForLogText("=kestrin", "hi bob"); }, std::chrono::seconds(30)));
    type("/me nods");
    EXPECT_TRUE(WhilePumping([&] { return peer.WaitForLogText("=kestrin", "kestrin nods"); }, std::chrono::seconds(30)));
}

TEST_F(DCCPeersTest, OurChatOfferIsTakenByThePeer)
{
    ASSERT_TRUE(peer.Connect(Server().Port(), "bob"));
    Run("/dcc chat bob");
    ASSERT_TRUE(PumpUntil([&] {
        const auto chats = Windows<CDCCChatWnd>();
        return chats.size() == 1 && chats.front()->IsConnected();
    }, std::chrono::seconds(30)));
    CDCCChatWnd& chat = *Windows<CDCCChatWnd>().front();
    chat.GetInput()->SetWindowText("are you there?");
    chat.GetInput()->SendMessage(WM_CHAR, '\r', 1);
    EXPECT_TRUE(WhilePumping([&] { return peer.WaitForLogText("=kestrin", "are you there?"); }, std::chrono::seconds(30)));
}

// Offers raw users send through the server that must each be refused before anything connects: a
// note says why, no window opens, and the folder keeps what it held. A name with folders is cut to
// its own name, which is then offered inside the folder. (Each comes from a user of its own: a
// burst from one user is the flood guard's.)
TEST_F(DCCPeersTest, HostileOffersThroughTheServerAreRefusedAndChangeNothing)
{
    // With AskAlways an offer that passes the checks stops at an offer window, so the test can
    // look at the name and decline, and no transfer starts.
    g_dccControl->SetAutomatic(CDCCControl::AskAlways);
    downloads.Write("in/keep.txt", "precious");
    downloads.Write("outside.txt", "also precious");
    const std::string port = std::to_string(Server().Port());
    // The address is the IPv4 address as one decimal number: 127 * 2^24 + 1 = 2130706433 is
    // 127.0.0.1. The arguments are sent as they stand, so a row spoils one of them and leaves the
    // others plausible.
    const struct {
        const char* what;
        std::string arguments;  // file, address, port, size
        const char* offered;    // the name an offer window asks about; null when refused
        bool ignored = false;   // the sender is put on the ignore list instead of a note
    } cases[] = {
        {"a path", "../outside.txt 2130706433 5000 10", "outside.txt"},
        {"dot dot", ".. 2130706433 5000 10", nullptr},
        {"dot", "sub/. 2130706433 5000 10", nullptr},
        {"a drive", "c:keep.txt 2130706433 5000 10", nullptr},
        {"a device", "con 2130706433 5000 10", nullptr, true},
        {"a control byte", "ke\x02p.txt 2130706433 5000 10", nullptr},
        {"an overlong name", std::string(300, 'a') + " 2130706433 5000 10", nullptr},
        {"a negative size", "keep.txt 2130706433 5000 -5", nullptr},
        {"a size that is no number", "keep.txt 2130706433 5000 many", nullptr},
        {"a size beyond 2^63", "keep.txt 2130706433 5000 99999999999999999999", nullptr},
        {"a passive offer", "keep.txt 2130706433 0 10", nullptr},
        {"a system port", "keep.txt 2130706433 80 10", nullptr, true},
        {"the address 0.0.0.0", "keep.txt 0 5000 10", nullptr},
        {"the server's own address and port", "keep.txt 2130706433 " + port + " 10", nullptr},
    };
    int n = 0;
    for (const auto& c : cases) {
        LineClient sender;
        ASSERT_TRUE(sender.Connect(Server().Port()));
        const std::string nick = "mallory" + std::to_string(++n);
        ASSERT_TRUE(sender.Register(nick));
        // Only notes added after this point count for this case, so earlier senders' notes can't
        // satisfy the wait.
        const std::size_t before = client->notes.size();
        // The literal is split after \x01 because D and C are hex digits: written as one, the
        // escape would swallow them.
        ASSERT_TRUE(sender.Send("PRIVMSG kestrin :\x01" "DCC SEND " + c.arguments + "\x01"));
        if (c.offered) {
            // Asserted, because front() below needs a window to be there.
            ASSERT_TRUE(PumpUntil([&] { return Windows<CDCCQueryWnd>().size() == 1; }, std::chrono::seconds(10))) << c.what;
            CDCCQueryWnd* query = Windows<CDCCQueryWnd>().front();
            EXPECT_EQ(query->GetOffer().fileName, c.offered) << c.what;
            query->Decline();
            // Lets the declined window finish closing before the checks at the end of the round
            // look for leftovers.
            PumpPending();
        } else if (c.ignored) {
            EXPECT_TRUE(PumpUntil([&] { return Ignored(nick); }, std::chrono::seconds(10)))
                << c.what;
            // The ignore list takes the sender's whole host, which every user here shares.
            Idiots& idiots = *g_state.userPrefs->GetIdiots();
            // An entry left behind would match the next senders too, and their cases would wait in
            // vain for a note. Removing from the end needs no index adjustment.
            while (idiots.GetCount() > 0)
                idiots.RemoveEntry(idiots.GetCount() - 1);
        } else {
            EXPECT_TRUE(PumpUntil([&] {
                return std::any_of(client->notes.begin() + long(before), client->notes.end(),
                                   [&](const std::string& note) { return note.find(nick) != std::string::npos; });
            }, std::chrono::seconds(10))) << c.what;
            // Works off what is still queued, so a window that opened just after the note would be
            // seen by the checks below.
            PumpPending();
        }
        EXPECT_TRUE(Windows<CDCCWnd>().empty()) << c.what;
        EXPECT_TRUE(Windows<CDCCQueryWnd>().empty()) << c.what;
    }
    // An exact list: a new file under any name fails this, not only a change to keep.txt.
    EXPECT_EQ(downloads.List("in"), std::vector<std::string>{"keep.txt"});
    EXPECT_EQ(downloads.Read("in/keep.txt"), "precious");
    EXPECT_EQ(downloads.Read("outside.txt"), "also precious");
    EXPECT_TRUE(client->boxes.Shown().empty());
}

// A small telnet host in a program of its own: it asks to echo (IAC WILL ECHO), greets, asks for a
// login and says on its stdout, in hex, each line it gets until one holds "quit".
const char* const kTelnetHost = R"(
import socket, sys
s = socket.socket()
s.bind(("127.0.0.1", 0))
s.listen(1)
open(sys.argv[1], "w").write(str(s.getsockname()[1]))
print("ready", flush=True)
c, _ = s.accept()
c.sendall(b"\xff\xfb\x01Welcome to the host\r\nlogin: \r\n")
got = b""
while True:
    data = c.recv(4096)
    if not data:
        break
    got += data
    while b"\n" in got:
        line, got = got.split(b"\n", 1)
        line = line.rstrip(b"\r")
        print("got " + line.hex(), flush=True)
        c.sendall(b"Hello, " + line.lstrip(b"\xff\xfe\x01") + b"\r\n")
        if b"quit" in line:
            c.close()
            sys.exit(0)
)";

TEST_F(DCCPeersTest, TelnetTalksToAHostThatAsksToEcho)
{
    OutsideProcess host;
    ASSERT_TRUE(host.Start("/usr/bin/python3", {"-c", kTelnetHost, offered / "port"}, {}));
    // The host writes its port to the file before it prints "ready", so reading the file is in
    // order only after this line.
    ASSERT_TRUE(host.WaitForLine("ready", 20));
    const std::string port = offered.Read("port");
    Run("/telnet 127.0.0.1 " + port);
    // Checked without pumping: the command opens the window before it returns, whether or not the
    // connection stands yet.
    ASSERT_EQ(Windows<CDCCChatWnd>().size(), 1u);
    CDCCChatWnd& window = *Windows<CDCCChatWnd>().front();
    CString title;
    window.GetWindowText(title);
    EXPECT_EQ(title.str(), "127.0.0.1 " + port + " - Telnet");
    // Looks for a whole line here, not a part of one, so stray telnet bytes left in the text would
    // make the match fail.
    const auto shows = [&](const std::string& line) {
        return PumpUntil([&] {
            const std::vector<std::string> lines = PaneLines(*window.GetPane());
            return std::find(lines.begin(), lines.end(), line) != lines.end();
        }, std::chrono::seconds(20));
    };
    EXPECT_TRUE(shows("<127.0.0.1> login:")) << ::testing::PrintToString(PaneLines(*window.GetPane()));
    EXPECT_TRUE(shows("<127.0.0.1> Welcome to the host"));
    // The host reports each line in hex, so "guest" comes back as 6775657374, with the three bytes
    // of the telnet answer, fffe01, in front. It strips those before it greets, which is why the
    // reply reads "Hello, guest".
    window.GetInput()->SetWindowText("guest");
    window.GetInput()->SendMessage(WM_CHAR, '\r', 1);
    // The host's wish to echo is refused (IAC DONT ECHO) before the first line.
    EXPECT_TRUE(WhilePumping([&] { return host.WaitForLine("got fffe01" "6775657374", 20); }, std::chrono::seconds(25)));
    EXPECT_TRUE(shows("<127.0.0.1> Hello, guest"));
    // A "/me" goes to a host as typed, not as an action.
    window.GetInput()->SetWindowText("/me quit");
    window.GetInput()->SendMessage(WM_CHAR, '\r', 1);
    // 2f6d65 is "/me", 20 the space and 71756974 "quit". The host therefore got the plain text,
    // with no action marks around it.
    EXPECT_TRUE(WhilePumping([&] { return host.WaitForLine("got " "2f6d652071756974", 20); }, std::chrono::seconds(25)));
    // The "quit" in that line makes the host close the connection and exit with 0, so the window
    // must notice the close by itself.
    EXPECT_TRUE(PumpUntil([&] { return !window.IsConnected(); }, std::chrono::seconds(20)));
    EXPECT_TRUE(host.ExitsWith(0, 20));
    EXPECT_TRUE(client->boxes.Shown().empty());
}

}  // namespace
