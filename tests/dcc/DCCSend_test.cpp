// Sending files: /dcc send announces the offer through the server, the peer connects to the
// listening port, and the file streams to it; a peer's RESUME moves the start; acknowledgements
// beyond 4 GiB wrap as peers send them.
#include "DCCTestBed.h"

#include "dcc/DCCDataSocket.h"
#include "dcc/DCCListenSocket.h"
#include "support/DccReceiverPeer.h"
#include "support/DccSenderPeer.h"

#include <regex>

#include <unistd.h>

namespace {

// Sends files by typing the command and playing the peer that answers the offer. A command leads
// to an offer line at the server, the port is read back from that line, and a scripted receiver
// connects to it and takes, holds or drops the bytes. OfferSent therefore has to succeed before a
// peer can be made. The window is then pumped until it and the peer have ended, and its status and
// counts are compared with what the peer got. The last test stands apart and checks the arithmetic
// of acknowledgements alone.
class DCCSendTest : public DCCTestBed {
protected:
    void SetUp() override
    {
        // The override hides the testbed's SetUp, so it has to be called by hand.
        DCCTestBed::SetUp();
        UseCommands();
    }

    // The offer line the server got: the file's name, port and size.
    bool OfferSent(std::string& name, uint16_t& port, ULONGLONG& size)
    {
        // The name is matched as one run without spaces, so an offer whose name kept its spaces
        // would not be found.
        const std::regex offer("PRIVMSG bob :\x01" "DCC SEND (\\S+) 2130706433 (\\d+) (\\d+)\x01");
        if (!PumpUntil([&] {
                for (const std::string& line : server.Lines())
                    if (std::regex_search(line, offer))
                        return true;
                return false;
            }))
            return false;
        // A second pass takes the fields out once a match is known to exist. It does not stop at
        // the first, so after several offers the latest counts. On failure the caller's variables
        // stay as they were.
        for (const std::string& line : server.Lines()) {
            std::smatch m;
            if (std::regex_search(line, m, offer)) {
                name = m[1];
                port = uint16_t(std::stoi(m[2]));
                // Read as 64 bits, since a size can pass what an int holds; a port cannot.
                size = std::stoull(m[3]);
            }
        }
        return true;
    }

    // Offers a file of length made-up bytes as out/<name>: the port of the offer, and its size.
    bool Offer(const std::string& name, ULONGLONG length, uint16_t& port, ULONGLONG& size)
    {
        folder.Write("out/" + name, DccSenderPeer::Bytes(0, std::size_t(length)));
        // The slash binds tighter than the plus, so the path is joined first and then added to the
        // command.
        Run("/dcc send bob " + folder / ("out/" + name));
        std::string offered;
        return OfferSent(offered, port, size);
    }
};

TEST_F(DCCSendTest, AFileStreamsToThePeerThatConnects)
{
    const std::string bytes = DccSenderPeer::Bytes(0, 5 * 1024 * 1024 + 3);
    folder.Write("out/holiday photos.tar", bytes);
    Run("/dcc send bob " + folder / "out/holiday photos.tar");
    std::string name;
    uint16_t port = 0;
    ULONGLONG size = 0;
    ASSERT_TRUE(OfferSent(name, port, size));
    // Spaces separate the fields of an offer, so they go out as underscores; the file on disk
    // keeps its name.
    EXPECT_EQ(name, "holiday_photos.tar");
    EXPECT_EQ(size, bytes.size());
    CDCCWnd* window = OnlyWindow<CDCCWnd>();
    ASSERT_NE(window, nullptr);
    // While the offer stands the window's id is its port, which is how a RESUME finds it; -1
    // further down shows that it is given up.
    EXPECT_EQ(window->GetDCCId(), port);
    DccReceiverPeer peer(port, {size});
    ASSERT_TRUE(PumpUntil([&] { return peer.Done() && window->IsFinished(); }, std::chrono::seconds(30)));
    EXPECT_EQ(window->GetStatus(), "Completed OK");
    EXPECT_EQ(peer.Bytes(), bytes);
    // The acknowledged total is kept apart from what was sent; here both reach the full size.
    EXPECT_EQ(window->GetAcknowledged(), size);
    EXPECT_EQ(window->GetDCCId(), -1);
    // One offer serves one connection.
    DccReceiverPeer late(port, {size});
    ASSERT_TRUE(PumpUntil([&] { return late.Done(); }));
    EXPECT_FALSE(late.Connected());
}

TEST_F(DCCSendTest, TheOffersOwnPeerMayResumeItBeforeConnecting)
{
    const std::string bytes = DccSenderPeer::Bytes(0, 300000);
    folder.Write("out/song.ogg", bytes);
    Run("/dcc send bob " + folder / "out/song.ogg");
    std::string name;
    uint16_t port = 0;
    ULONGLONG size = 0;
    ASSERT_TRUE(OfferSent(name, port, size));
    const std::string p = std::to_string(port);
    // Another user who learnt the port, a position beyond the file, a port nobody offered.
    Receive((":eve!e@h PRIVMSG kestrin :\x01" "DCC RESUME song.ogg " + p + " 1000\x01").c_str());
    // One byte more than the 300000 the file has.
    Receive((":bob!b@h PRIVMSG kestrin :\x01" "DCC RESUME song.ogg " + p + " 300001\x01").c_str());
    // Flipping the lowest bit gives a neighbouring port, 5000 becoming 5001, so it is sure to
    // differ from the offered one.
    Receive((":bob!b@h PRIVMSG kestrin :\x01" "DCC RESUME song.ogg " + std::to_string(port ^ 1) + " 1000\x01").c_str());
    EXPECT_FALSE(ServerGot("DCC ACCEPT"));
    // The offer went to bob: nicknames are compared without regard to case, and the answer goes to
    // the name as the sender of the RESUME spells it.
    Receive((":BOB!b@h PRIVMSG kestrin :\x01" "DCC RESUME song.ogg " + p + " 120000\x01").c_str());
    ASSERT_TRUE(PumpUntil([&] { return ServerGot("PRIVMSG BOB :\x01" "DCC ACCEPT song.ogg " + p + " 120000\x01"); }));
    // The server has the lines in order: none of the earlier ones was accepted.
    EXPECT_FALSE(ServerGot("PRIVMSG eve"));
    // Position 1000 was in two of the refused requests, so an answer to either would end like
    // this.
    EXPECT_FALSE(ServerGot(" 1000\x01"));
    DccReceiverPeer peer(port, {size, 120000});
    CDCCWnd* window = OnlyWindow<CDCCWnd>();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return peer.Done() && window->IsFinished(); }));
    EXPECT_EQ(window->GetStatus(), "Completed OK");
    // The peer gets the 180000 bytes after the position and nothing before it.
    EXPECT_EQ(peer.Bytes(), bytes.substr(120000));
    // Connected, the send takes no more resumes.
    Receive((":bob!b@h PRIVMSG kestrin :\x01" "DCC RESUME song.ogg " + p + " 5\x01").c_str());
    EXPECT_EQ(window->GetDCCId(), -1);
}

TEST_F(DCCSendTest, APeerThatClosesEarlyIsAnErrorAndOneThatTakesItAllCompletes)
{
    uint16_t port = 0;
    ULONGLONG size = 0;
    ASSERT_TRUE(Offer("a.bin", 200000, port, size));
    DccReceiverPeer::Options options{size};
    // All 200000 bytes may have been handed to the connection when the peer closes at 50000, so
    // having sent everything is not enough to call the transfer complete.
    options.closeAt = 50000;
    DccReceiverPeer peer(port, options);
    CDCCWnd* window = OnlyWindow<CDCCWnd>();
    ASSERT_TRUE(PumpUntil([&] { return peer.Done() && window->IsFinished(); }));
    EXPECT_EQ(window->GetStatus(), "Connection closed before file transfer complete");
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(DCCSendTest, APeerThatClosesWhileMoreIsToGoIsAClosedConnection)
{
    // Far more than the connection holds: the send still goes on when the peer resets it.
    uint16_t port = 0;
    ULONGLONG size = 0;
    ASSERT_TRUE(Offer("big.bin", 16 * 1024 * 1024, port, size));
    DccReceiverPeer::Options options{size};
    options.closeAt = 50000;
    options.keepBytes = false;
    DccReceiverPeer peer(port, options);
    CDCCWnd* window = OnlyWindow<CDCCWnd>();
    ASSERT_TRUE(PumpUntil([&] { return peer.Done() && window->IsFinished(); }));
    EXPECT_EQ(window->GetStatus(), "Connection closed before file transfer complete");
    // Tells this case from the one before: here the send itself was cut short.
    EXPECT_LT(window->GetDone(), size);
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(DCCSendTest, AFileThatShrinksUnderTheSendIsAReadError)
{
    // Larger than what the connection holds while the peer stops reading.
    const ULONGLONG total = 16 * 1024 * 1024;
    uint16_t port = 0;
    ULONGLONG size = 0;
    ASSERT_TRUE(Offer("growing.log", total, port, size));
    DccReceiverPeer::Options options{size};
    // The peer stops reading after 1 MiB, so the send stalls with most of the file still unread.
    options.holdAt = 1024 * 1024;
    options.keepBytes = false;
    DccReceiverPeer peer(port, options);
    CDCCWnd* window = OnlyWindow<CDCCWnd>();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return peer.Holding(); }));
    // The file is cut while the send is stalled. Its next read then finds nothing where the offer
    // promised bytes up to 16 MiB.
    ASSERT_EQ(truncate((folder / "out/growing.log").c_str(), 1024 * 1024), 0);
    peer.Release();
    ASSERT_TRUE(PumpUntil([&] { return peer.Done() && window->IsFinished(); }, std::chrono::seconds(30)));
    EXPECT_EQ(window->GetStatus(), "Error reading file");
    EXPECT_LT(peer.Count(), total);
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(DCCSendTest, AnEmptyFileCompletesWhenThePeerCloses)
{
    folder.Write("out/empty.txt", "");
    Run("/dcc send bob " + folder / "out/empty.txt");
    std::string name;
    uint16_t port = 0;
    // Starts at 1 so that the 0 checked below must have come from the offer.
    ULONGLONG size = 1;
    ASSERT_TRUE(OfferSent(name, port, size));
    EXPECT_EQ(size, 0u);
    DccReceiverPeer peer(port, {0});
    CDCCWnd* window = OnlyWindow<CDCCWnd>();
    ASSERT_TRUE(PumpUntil([&] { return peer.Done() && window->IsFinished(); }));
    // No bytes means nothing to acknowledge, so the peer's close has to count as success.
    EXPECT_EQ(window->GetStatus(), "Completed OK");
}

TEST_F(DCCSendTest, AFileThatCannotBeOpenedIsABoxAndNoOffer)
{
    ExpectBox(IDOK);
    Run("/dcc send bob " + folder / "out/missing.bin");
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].caption, "DCC error");
    EXPECT_EQ(boxes.Shown()[0].text, "Error opening requested file");
    EXPECT_TRUE(Windows<CDCCWnd>().empty());
    // Gives a wrongly sent offer time to reach the server before its absence is checked.
    PumpPending();
    EXPECT_FALSE(ServerGot("DCC SEND"));
}

TEST_F(DCCSendTest, AListenerThatCannotListenThrowsAndAnnouncesNothing)
{
    folder.Write("out/a.bin", "abc");
    // An own address that is none of this machine's: binding fails.
    g_state.localAddress = "192.0.2.1";
    ExpectBox(IDOK);
    Run("/dcc send bob " + folder / "out/a.bin");
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, "It wasn't possible to create a DCC listening socket.");
    // The second command needs an expectation of its own. Shown keeps the earlier box, hence a
    // count of 2 and index 1 for the new one.
    ExpectBox(IDOK);
    Run("/dcc chat bob");
    ASSERT_EQ(boxes.Shown().size(), 2u);
    EXPECT_EQ(boxes.Shown()[1].text, "It wasn't possible to create a listening socket.");
    // A failed start leaves no window behind, for a file or for a chat.
    EXPECT_TRUE(Windows<CDCCWnd>().empty());
    EXPECT_TRUE(Windows<CDCCChatWnd>().empty());
    PumpPending();
    EXPECT_FALSE(ServerGot("PRIVMSG bob"));
}

TEST_F(DCCSendTest, AcknowledgementsWidenBackToSixtyFourBits)
{
    // 4 GiB, the point at which a 32-bit total starts again from 0.
    const ULONGLONG G4 = ULONGLONG(1) << 32;
    const struct {
        uint32_t ack;
        ULONGLONG sent, total;
    } cases[] = {
        {1000, 5000, 1000},
        {0, 0, 0},
        {uint32_t(G4 - 10), G4 + 100, G4 - 10},
        {50, G4 + 100, G4 + 50},
        {0, G4, G4},
        {uint32_t(G4 - 1), 5 * G4 + 7, 5 * G4 - 1},
        // A total beyond what went out is no more than that.
        {9000, 5000, 5000},
    };
    // The result is the largest total not above what was sent whose low 32 bits equal the
    // acknowledgement. With 5 * G4 + 7 sent, an acknowledgement of G4 - 1 cannot mean 6 * G4 - 1,
    // which was not sent yet, so it means 5 * G4 - 1. With G4 + 100 sent, 50 means G4 + 50. Where
    // no such total exists, as for 9000 after 5000 bytes, the amount sent is the limit.
    for (const auto& c : cases)
        EXPECT_EQ(CDCCDataSocket::WidenAck(c.ack, c.sent), c.total) << c.ack << " " << c.sent;
}

}  // namespace
