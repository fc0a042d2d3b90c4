// The offer window: what its accept button says about a file of the name already in the folder,
// the resume it negotiates with the sender through the server, and what Accept and Decline do.
#include "DCCTestBed.h"

#include "dcc/DCCQueryDlg.h"
#include "support/DccSenderPeer.h"
#include "ui/Button.h"

namespace {

// Plays both the user and the far end of an offer against a real offer window. An offer and the
// replies to it are fed in as raw server lines, the buttons are clicked through window messages,
// and the outcome is read from the button's text, the lines the server got, the folder and the
// windows left open. A partial file makes the window send a RESUME followed by a ping, and the
// answer that comes first settles the choice: a matching ACCEPT means resume, the ping's reply
// means overwrite. Where a transfer follows, a scripted sender supplies the bytes.
class DCCQueryTest : public DCCTestBed {
protected:
    CDCCQueryWnd* OfferAndWait(const std::string& file, uint16_t port, ULONGLONG size)
    {
        Offer("bob", file, std::to_string(port), std::to_string(size));
        return OnlyWindow<CDCCQueryWnd>();
    }
    // Clicks a button of the window as the user does, and lets the posted command run.
    void Click(CDCCQueryWnd* query, UINT id)
    {
        // A failed ASSERT leaves Click but not the test that called it, so the checks after a
        // click still run.
        CWnd* button = query->GetDialog()->GetDlgItem(id);
        ASSERT_NE(button, nullptr);
        button->SendMessage(BM_CLICK);
        PumpPending();
    }
    bool AcceptEnabled(CDCCQueryWnd* query) { return query->GetDialog()->GetDlgItem(CDCCQueryDlg::AcceptId)->IsWindowEnabled(); }
    // givenPort, when not 0, replaces port in the message, which lets a test send an ACCEPT for a
    // port that was not offered.
    void Accepted(const std::string& file, uint16_t port, ULONGLONG position, const char* nick = "bob",
                  uint16_t givenPort = 0)
    {
        // The literal is split after \x01 because a hex escape takes in every hex digit that
        // follows: joined up, the D and both Cs of DCC would become part of the number.
        Receive((":" + std::string(nick) + "!b@h PRIVMSG kestrin :\x01" "DCC ACCEPT " + file + " " +
                 std::to_string(givenPort ? givenPort : port) + " " + std::to_string(position) + "\x01")
                    .c_str());
    }
    // A CTCP reply travels as a NOTICE, unlike the ACCEPT, which is a PRIVMSG. The text after PING
    // has to be the one the window sent.
    void PingAnswered(const char* nick = "bob")
    {
        Receive((":" + std::string(nick) + "!b@h NOTICE kestrin :\x01" "PING dcc-resume-test\x01").c_str());
    }
};

TEST_F(DCCQueryTest, TheButtonSaysWhatAcceptingWillDo)
{
    // Against the offered 100 bytes these are equal, longer and empty; new.bin is absent. None is
    // a non-empty part of the offer, so there is nothing to resume and the button is ready at
    // once.
    PutDownload("same.bin", std::string(100, 'x'));
    PutDownload("longer.bin", std::string(150, 'x'));
    PutDownload("empty.bin", "");
    const struct {
        const char* file;
        const char* text;
        bool resumeAsked;
    } cases[] = {
        {"new.bin", "Accept (new file)", false},
        {"empty.bin", "Accept (new file)", false},
        {"same.bin", "Overwrite", false},
        {"longer.bin", "Overwrite", false},
    };
    for (const auto& c : cases) {
        CDCCQueryWnd* query = OfferAndWait(c.file, 6000, 100);
        ASSERT_NE(query, nullptr) << c.file;
        EXPECT_EQ(query->GetAcceptText(), c.text) << c.file;
        EXPECT_TRUE(AcceptEnabled(query)) << c.file;
        // The window goes before the next round, since OfferAndWait looks for a single one.
        query->DestroyWindow();
    }
    // Lines still on their way get the chance to arrive; without this the check for no RESUME
    // could pass too early.
    PumpPending();
    EXPECT_FALSE(ServerGot("DCC RESUME"));
}

TEST_F(DCCQueryTest, TheSendersAcceptOfThisOfferMakesItAResume)
{
    const ULONGLONG size = 90000, part = 30000;
    PutDownload("track.mp3", DccSenderPeer::Bytes(0, part));
    DccSenderPeer sender({size, part});
    CDCCQueryWnd* query = OfferAndWait("track.mp3", sender.Port(), size);
    ASSERT_NE(query, nullptr);
    EXPECT_EQ(query->GetAcceptText(), "Trying resume");
    EXPECT_FALSE(AcceptEnabled(query));
    const std::string port = std::to_string(sender.Port());
    // The ping is waited for and the RESUME then checked without a wait, so the RESUME has to go
    // out first. That order lets a sender's ACCEPT come before its ping reply.
    ASSERT_TRUE(PumpUntil([&] { return ServerGot("PRIVMSG bob :\x01" "PING dcc-resume-test\x01"); }));
    EXPECT_TRUE(ServerGot("PRIVMSG bob :\x01" "DCC RESUME track.mp3 " + port + " 30000\x01"));
    // Clicked while waiting: nothing.
    Click(query, CDCCQueryDlg::AcceptId);
    EXPECT_EQ(OnlyWindow<CDCCQueryWnd>(), query);

    // Not this offer: another sender, another port, another position.
    Accepted("track.mp3", sender.Port(), part, "eve");
    Accepted("track.mp3", sender.Port(), part, "bob", uint16_t(sender.Port() + 1));
    Accepted("track.mp3", sender.Port(), part + 1);
    EXPECT_EQ(query->GetAcceptText(), "Trying resume");
    Accepted("track.mp3", sender.Port(), part);
    EXPECT_EQ(query->GetAcceptText(), "Resume");
    EXPECT_TRUE(AcceptEnabled(query));
    // The first answer decides.
    PingAnswered();
    EXPECT_EQ(query->GetAcceptText(), "Resume");

    Click(query, CDCCQueryDlg::AcceptId);
    EXPECT_TRUE(Windows<CDCCQueryWnd>().empty());
    CDCCWnd* window = OnlyWindow<CDCCWnd>();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return window->IsFinished() && sender.Done(); }));
    EXPECT_EQ(window->GetStatus(), "Completed OK");
    // The first 30000 bytes were in the folder and the sender supplied the other 60000.
    EXPECT_EQ(Downloaded("track.mp3"), DccSenderPeer::Bytes(0, size));
}

TEST_F(DCCQueryTest, ASenderThatOnlyAnswersThePingOverwrites)
{
    // These are 17 bytes, fewer than the 500 offered, so a resume is tried.
    PutDownload("track.mp3", "older and shorter");
    DccSenderPeer sender({500});
    CDCCQueryWnd* query = OfferAndWait("track.mp3", sender.Port(), 500);
    ASSERT_NE(query, nullptr);
    EXPECT_EQ(query->GetAcceptText(), "Trying resume");
    // Someone else's answer decides nothing.
    PingAnswered("eve");
    EXPECT_EQ(query->GetAcceptText(), "Trying resume");
    PingAnswered();
    EXPECT_EQ(query->GetAcceptText(), "Overwrite");
    EXPECT_EQ(query->GetResumePosition(), 0u);
    // 17 is the position that was asked for, yet it comes after the ping's reply and changes
    // nothing.
    Accepted("track.mp3", sender.Port(), 17);
    EXPECT_EQ(query->GetAcceptText(), "Overwrite");
    Click(query, CDCCQueryDlg::AcceptId);
    CDCCWnd* window = OnlyWindow<CDCCWnd>();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return window->IsFinished() && sender.Done(); }));
    EXPECT_EQ(Downloaded("track.mp3"), DccSenderPeer::Bytes(0, 500));
}

TEST_F(DCCQueryTest, DeclineWritesNothingAndEndsTheWait)
{
    PutDownload("track.mp3", "partial");
    CDCCQueryWnd* query = OfferAndWait("track.mp3", 6000, 500);
    ASSERT_NE(query, nullptr);
    Click(query, CDCCQueryDlg::DeclineId);
    EXPECT_TRUE(Windows<CDCCQueryWnd>().empty());
    // Its answers reach nobody now.
    Accepted("track.mp3", 6000, 7);
    PingAnswered();
    EXPECT_EQ(Downloaded("track.mp3"), "partial");
    EXPECT_TRUE(Windows<CDCCWnd>().empty());
}

TEST_F(DCCQueryTest, AnAcceptThatCannotStartIsABoxForTheUserWhoClicked)
{
    CDCCQueryWnd* query = OfferAndWait("new.bin", 6000, 10);
    ASSERT_NE(query, nullptr);
    // The folder is changed once the window is up, so the offer itself is taken normally and the
    // failure falls on the click.
    g_dccControl->SetTypeFolder(0, (folder / "gone/deeper").c_str());
    ExpectBox(IDOK);
    Click(query, CDCCQueryDlg::AcceptId);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].caption, "DCC error");
    // Find returning 0 means the text starts this way; what follows is left open.
    EXPECT_EQ(boxes.Shown()[0].text.Find("Couldn't create the file."), 0);
    EXPECT_TRUE(Windows<CDCCQueryWnd>().empty());
}

}  // namespace
