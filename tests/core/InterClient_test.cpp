// The inter-client protocol: frames, the listener's flood guard, and what a frame becomes.
#include "NetworkTestBed.h"
#include "support/RawPeer.h"

#include "base/Clock.h"
#include "core/InterClientFrame.h"
#include "core/InterClientListener.h"
#include "dcc/DataDumpSocket.h"
#include "core/InterClientSocket.h"
#include "core/UserInfoReceiver.h"
#include "irc/imDCCChat.h"
#include "support/RecordingUserInfoPage.h"

#include <string>
#include <vector>

namespace {

std::string Frame(const std::string& type, const std::vector<CString>& fields)
{
    return InterClientFrame::Make(type, fields);
}

// A length header and raw bytes, for frames the protocol does not allow.
std::string RawFrame(unsigned length, const std::string& rest)
{
    // The length goes out as two bytes, low byte first: 8193 is 0x2001 and becomes 01 20. It is
    // not checked against the bytes that follow, so a test can send a header that does not fit
    // them.
    return std::string{char(length & 0xFF), char(length >> 8)} + rest;
}

TEST(InterClientFrameTest, MakesAndSplitsFrames)
{
    const std::string frame = Frame("DCCc", {"bob", "2130706433", "5000"});
    // The length 24 (\x18) counts the type and the body but not itself: 4 for DCCc, 4 for bob, 11
    // for the address and 5 for the port, each string with its ending zero. The size 26 is given
    // because the literal contains zeros.
    EXPECT_EQ(frame, std::string("\x18\x00" "DCCcbob\0" "2130706433\0" "5000\0", 26));
    std::vector<CString> fields;
    // Split takes the body alone, so the two length bytes and the four type bytes are skipped.
    ASSERT_TRUE(InterClientFrame::Split(std::string_view(frame).substr(6), 3, fields));
    EXPECT_EQ(fields, (std::vector<CString>{"bob", "2130706433", "5000"}));
}

TEST(InterClientFrameTest, ABodyMustSplitExactly)
{
    // Each string must end in a zero, and the expected number of them must use up the body. Empty
    // strings are allowed at this level; an empty nick is refused later, when the frame is used.
    std::vector<CString> fields;
    EXPECT_FALSE(InterClientFrame::Split(std::string_view("a\0b\0c", 5), 3, fields));        // no end to the last
    EXPECT_FALSE(InterClientFrame::Split(std::string_view("a\0b\0c\0d", 7), 3, fields));     // bytes after it
    EXPECT_FALSE(InterClientFrame::Split(std::string_view("a\0b\0", 4), 3, fields));         // too few
    EXPECT_TRUE(InterClientFrame::Split(std::string_view("\0\0\0", 3), 3, fields));          // empty ones are strings
    EXPECT_EQ(InterClientFrame::Make("UInf", {CString(std::string(8200, 'x'))}), "");        // too long to send
}

class DCCChatRecorder {
public:
    static std::string Describe(const CIRCMessage& m)
    {
        // Puts the fields of a chat offer on one line, so a test can compare sender, type, address
        // and port at once.
        if (auto* chat = dynamic_cast<const C_imDCCChat*>(&m))
            return chat->m_address.nick.str() + "!" + chat->m_address.user.str() + "@" + chat->m_address.host.str() +
                   " " + chat->m_ctcpType.str() + " " + chat->m_ip.str() + " " + std::to_string(chat->m_port);
        return "other";
    }
};

// Wakes the test's loop after every accept, so that a wait on what the accept did ends at once.
class WakingListener : public CInterClientListener {
public:
    void OnAccept(int errorCode) override
    {
        // The base class runs first, so that the listener's state has already changed when the
        // posted message makes the loop check its condition again.
        CInterClientListener::OnAccept(errorCode);
        ::PostMessage(nullptr, WM_NULL, 0, 0);
    }
};

class InterClientTest : public NetworkTestBed {
protected:
    InterClientTest()
    {
        Subscriber().textOf = DCCChatRecorder::Describe;
        EXPECT_TRUE(m_listener.Listen("127.0.0.1"));
        // The clock now moves only when a test advances it. Connection gaps are exact, however
        // slow the real sockets are, and two connections without an advance between them count as
        // simultaneous.
        ClockForTests::Freeze(1000000);
    }
    ~InterClientTest() override { ClockForTests::Release(); }

    uint16_t Port() const { return uint16_t(m_listener.GetPort()); }

    // Sends the bytes from a peer and waits until the client has closed the connection.
    void Exchange(const std::string& bytes)
    {
        RawPeer peer(Port(), {bytes});
        ASSERT_TRUE(PumpUntil([&] { return peer.Done(); }));
        EXPECT_TRUE(peer.ClosedByClient());
    }

    // Counts the notes so that a test can tell an address ignored once from one reported again at
    // each refusal.
    int IgnoreNotes() const
    {
        return int(std::count_if(notes.begin(), notes.end(), [](const std::string& n) {
            return n.find("Ignoring PlumConnect requests (nothing else) from \x02" "127.0.0.1") != std::string::npos;
        }));
    }

    // One millisecond past the limit, so that the next connection is not refused for coming too
    // soon.
    void NextConnectionLater() { ClockForTests::Advance(CInterClientListener::FloodMilliseconds + 1); }

    WakingListener m_listener;
};

TEST_F(InterClientTest, AChatOfferBecomesADCCChatMessage)
{
    Exchange(Frame("DCCc", {"bob", "2130706433", "5000"}));
    ASSERT_EQ(Subscriber().messages.size(), 1u);
    EXPECT_EQ(Subscriber().messages[0].type, C_imDCCChat::Type);
    EXPECT_EQ(Subscriber().messages[0].text, "bob!x@(PlumConnect) DCC 2130706433 5000");
    EXPECT_EQ(IgnoreNotes(), 0);
    EXPECT_EQ(m_listener.GetOpenCount(), 0);
}

// Bytes that must be refused, and a short description for the failure message.
struct BadFrame {
    const char* what;
    std::string bytes;
};

class BadFrameTest : public InterClientTest, public ::testing::WithParamInterface<BadFrame> {};

TEST_P(BadFrameTest, GetsThePeerIgnored)
{
    Exchange(GetParam().bytes);
    EXPECT_TRUE(Subscriber().messages.empty());
    EXPECT_EQ(IgnoreNotes(), 1) << GetParam().what;
    // Refused from now on, silently.
    NextConnectionLater();
    // This frame is valid and far enough from the last connection, so the only reason left to
    // refuse it is the ignored address. The note count stays at 1.
    Exchange(Frame("DCCc", {"bob", "2130706433", "5000"}));
    EXPECT_TRUE(Subscriber().messages.empty());
    EXPECT_EQ(IgnoreNotes(), 1);
}

// Lengths 0 and 3 cannot hold the four-byte type. The unended port has a correct length (4 + 4 +
// 11 + 2 = 21) and fails only in the split; 70000 is above the highest port, 65535. The last frame
// has six proper strings but no request or open page.
INSTANTIATE_TEST_SUITE_P(
    Frames, BadFrameTest,
    ::testing::Values(BadFrame{"length 3", RawFrame(3, "DCC")},
                      BadFrame{"length 8193", RawFrame(8193, "DCCc")},
                      BadFrame{"length 0", RawFrame(0, "")},
                      BadFrame{"port not ended", RawFrame(21, std::string("DCCcbob\0" "2130706433\0" "50", 21))},
                      BadFrame{"two strings", RawFrame(13, std::string("DCCcbob\0" "5000\0", 13))},
                      BadFrame{"port out of range", Frame("DCCc", {"bob", "2130706433", "70000"})},
                      BadFrame{"empty nick", Frame("DCCc", {"", "2130706433", "5000"})},
                      BadFrame{"unknown type", Frame("Helo", {"x"})},
                      BadFrame{"user info nobody asked for", Frame("UInf", {"1", "2", "3", "4", "5", "6"})}));

TEST_F(InterClientTest, ASecondConnectionWithinThreeSecondsIsRefusedAndTheAddressIgnored)
{
    Exchange(Frame("DCCc", {"bob", "2130706433", "5000"}));
    // One millisecond inside the limit. The second connection gets the address ignored with a
    // note, the third is refused without one, and only the first offer becomes a message.
    ClockForTests::Advance(CInterClientListener::FloodMilliseconds - 1);
    Exchange(Frame("DCCc", {"bob", "2130706433", "5001"}));
    EXPECT_EQ(IgnoreNotes(), 1);
    ClockForTests::Advance(100);
    Exchange(Frame("DCCc", {"bob", "2130706433", "5002"}));
    EXPECT_EQ(IgnoreNotes(), 1);
    EXPECT_EQ(Subscriber().messages.size(), 1u);
}

TEST_F(InterClientTest, ConnectionsFurtherApartAreAllServed)
{
    for (int i = 0; i < 3; ++i) {
        Exchange(Frame("DCCc", {"bob", "2130706433", CString(std::to_string(5000 + i))}));
        NextConnectionLater();
    }
    EXPECT_EQ(Subscriber().messages.size(), 3u);
    EXPECT_EQ(IgnoreNotes(), 0);
}

TEST_F(InterClientTest, UserInfoFillsTheOpenPage)
{
    RecordingUserInfoPage page;
    // Marks the request as made now. Receiving the answer sets it back to 0, so one request does
    // not cover a second answer.
    g_userInfoRequestTime = GetTickCount64();
    Exchange(Frame("UInf", {"33", "Likes kites", "ann@example.org", "Ann Example", "Leeds", "f"}));
    EXPECT_EQ(page.received,
              (std::vector<CString>{"33", "Likes kites", "ann@example.org", "Ann Example", "Leeds", "f"}));
    EXPECT_EQ(g_userInfoRequestTime, 0u);
    EXPECT_EQ(IgnoreNotes(), 0);
}

TEST_F(InterClientTest, UserInfoForAClosedPageIsDroppedAndOnlyALateOneIgnored)
{
    g_userInfoRequestTime = GetTickCount64();
    // Exactly at the limit still counts as an answer to the request: it is dropped because no page
    // is open, but the peer is not ignored. One millisecond more, as below, and it is treated as
    // unasked for.
    ClockForTests::Advance(CInterClientSocket::UserInfoMilliseconds);
    Exchange(Frame("UInf", {"1", "2", "3", "4", "5", "6"}));
    EXPECT_EQ(IgnoreNotes(), 0);
    EXPECT_EQ(g_userInfoRequestTime, 0u);

    g_userInfoRequestTime = GetTickCount64();
    ClockForTests::Advance(CInterClientSocket::UserInfoMilliseconds + 1);
    Exchange(Frame("UInf", {"1", "2", "3", "4", "5", "6"}));
    EXPECT_EQ(IgnoreNotes(), 1);
}

TEST_F(InterClientTest, MalformedUserInfoForTheOpenPageGetsThePeerIgnored)
{
    RecordingUserInfoPage page;
    // Five strings where six are expected. An open page does not excuse a frame that fails to
    // split, and none of the fields reach the page.
    Exchange(Frame("UInf", {"1", "2", "3", "4", "5"}));
    EXPECT_TRUE(page.received.empty());
    EXPECT_EQ(IgnoreNotes(), 1);
}

TEST_F(InterClientTest, AConnectionThatSendsNothingIsClosed)
{
    m_listener.SetIdleLimit(50);
    RawPeer silent(Port(), {});
    // The short idle limit may close the connection before the loop sees it open, so either state
    // ends this wait.
    ASSERT_TRUE(PumpUntil([&] { return m_listener.GetOpenCount() == 1 || silent.Done(); }));
    NextConnectionLater();
    // The header promises 20 bytes and only the four of the type follow. Waiting for the rest ends
    // in a close like complete silence does, and neither gets the address ignored.
    RawPeer half(Port(), {RawFrame(20, "DCCc")});
    ASSERT_TRUE(PumpUntil([&] { return silent.Done() && half.Done(); }));
    EXPECT_TRUE(silent.ClosedByClient());
    EXPECT_TRUE(half.ClosedByClient());
    EXPECT_EQ(IgnoreNotes(), 0);
    EXPECT_EQ(m_listener.GetOpenCount(), 0);
}

TEST_F(InterClientTest, TheSenderDeliversAFrame)
{
    // Send only starts the transfer, so the message is waited for. Here the client's own listener
    // is the receiving end.
    ASSERT_TRUE(CDataDumpSocket::Send("127.0.0.1", Port(), Frame("DCCc", {"ann", "2130706433", "6000"})));
    ASSERT_TRUE(PumpUntil([&] { return Subscriber().messages.size() == 1; }));
    EXPECT_EQ(Subscriber().messages[0].text, "ann!x@(PlumConnect) DCC 2130706433 6000");
}

TEST_F(InterClientTest, ASenderThatCannotReachThePeerSaysSo)
{
    // The listener is destroyed when the lambda returns, which leaves a port number that was just
    // in use and where nothing listens now.
    const UINT closed = [] {
        CInterClientListener gone;
        gone.Listen("127.0.0.1");
        return gone.GetPort();
    }();
    // The call returns true because the refused connection shows up later, as notes. A name that
    // cannot be resolved fails at once and returns false; names under .invalid are reserved for
    // that.
    ASSERT_TRUE(CDataDumpSocket::Send("127.0.0.1", closed, Frame("DCCc", {"ann", "1", "6000"})));
    ASSERT_TRUE(PumpUntil([&] { return HasNote("PlumConnect/send") && HasNote("Couldn't connect to required address."); }));
    EXPECT_FALSE(CDataDumpSocket::Send("nowhere.invalid", 5000, Frame("DCCc", {"ann", "1", "6000"})));
}

TEST_F(InterClientTest, TheListenerGoingFirstLeavesItsConnectionsSafe)
{
    // Made with new so that the test can delete it while its connection is open. The idle limit is
    // set before the peer connects, because that connection has to time out on its own afterwards.
    auto* listener = new WakingListener;
    ASSERT_TRUE(listener->Listen("127.0.0.1"));
    listener->SetIdleLimit(50);
    RawPeer peer(uint16_t(listener->GetPort()), {RawFrame(20, "DCCc")});
    ASSERT_TRUE(PumpUntil([&] { return listener->GetOpenCount() == 1; }));
    delete listener;
    // The half frame is never finished: the connection's wait ends it after its listener went.
    ASSERT_TRUE(PumpUntil([&] { return peer.Done(); }));
    EXPECT_TRUE(peer.ClosedByClient());
}

}  // namespace
