// The transfer window: its progress for files of any size, on its bar and its switch-bar button,
// and the outcome it shows.
#include "DCCTestBed.h"

#include "dcc/DCCReadSocket.h"
#include "support/DccSenderPeer.h"
#include "ui/ProgressCtrl.h"

namespace {

// Builds transfer windows and checks the position, status, title and rate they report. Three of
// the tests open a window with no socket behind it and push its state along by hand through
// SetReceived, Complete and Error. The last one starts a real receive instead, so the window is
// made by the DCC control and its numbers come from bytes that a scripted peer sends.
class DCCWndTest : public DCCTestBed {
protected:
    // The cast gives the null pointer a socket type for the constructor. A window that can't be
    // created comes back as null, so callers assert before using it.
    CDCCWnd* Open(ULONGLONG total)
    {
        auto* window = new CDCCWnd(total, static_cast<CDCCReadSocket*>(nullptr), "bob", "c:\\in\\big file.iso");
        return window->Create() ? window : nullptr;
    }
};

TEST_F(DCCWndTest, ProgressFitsTheBarForFilesOfAnySize)
{
    const ULONGLONG G = ULONGLONG(1) << 30;
    // With 64 MiB + 1 bytes in all and 32 MiB done, the share is just under a half, so the
    // position rounds down to one below the middle. A total of 0 must give 0 and not a division by
    // zero.
    const struct {
        ULONGLONG total, done;
        int position;
    } cases[] = {
        {1000, 250, CDCCWnd::ProgressRange / 4},
        {64 * 1024 * 1024 + 1, 32 * 1024 * 1024, CDCCWnd::ProgressRange / 2 - 1},
        {5 * G, 5 * G / 2, CDCCWnd::ProgressRange / 2},
        {5000 * G, 5000 * G, CDCCWnd::ProgressRange},
        {0, 0, 0},
    };
    for (const auto& c : cases) {
        CDCCWnd* window = Open(c.total);
        ASSERT_NE(window, nullptr);
        window->SetReceived(c.done);
        EXPECT_EQ(window->GetProgress()->GetPos(), c.position) << c.total;
        int low = -1, high = -1;
        window->GetProgress()->GetRange(low, high);
        // The range stays fixed even for 5000 GiB: byte counts are scaled to it, because the
        // control's positions are ints.
        EXPECT_EQ(high, CDCCWnd::ProgressRange);
        window->DestroyWindow();
    }
}

TEST_F(DCCWndTest, TheTitleAndTheButtonShowTheTransfer)
{
    CDCCWnd* window = Open(4000);
    ASSERT_NE(window, nullptr);
    CString title;
    window->GetWindowText(title);
    EXPECT_EQ(title, "big file.iso - bob");
    EXPECT_EQ(window->GetClassWord(), "CDCCWnd");
    EXPECT_EQ(window->GetDCCId(), -1);
    window->MarkConnected();
    window->SetReceived(1000);
    EXPECT_GE(g_switchBar->FindIndex(window), 0);
    // One report isn't enough for a rate, and the line stays empty instead of saying "Stalled".
    EXPECT_EQ(window->RateLine(), "");
}

TEST_F(DCCWndTest, AnErrorReplacesSuccessButNotTheOtherWayRound)
{
    CDCCWnd* done = Open(10);
    ASSERT_NE(done, nullptr);
    done->Complete();
    EXPECT_EQ(done->GetStatus(), "Completed OK");
    done->Error("Failed to load helper");
    EXPECT_EQ(done->GetStatus(), "Failed to load helper");
    CDCCWnd* failed = Open(10);
    ASSERT_NE(failed, nullptr);
    failed->Error("Connection closed by other end");
    failed->Complete();
    EXPECT_EQ(failed->GetStatus(), "Connection closed by other end");
}

TEST_F(DCCWndTest, ASenderThatStopsIsStalledAndClosingKeepsTheFile)
{
    DccSenderPeer::Script script{2000000};
    // The peer sends 100000 of the 2000000 bytes and then keeps the connection open, so the window
    // sees neither an end nor an error.
    script.stopAt = 100000;
    script.after = DccSenderPeer::After::Stall;
    DccSenderPeer sender(script);
    CString error;
    ASSERT_TRUE(g_dccControl->StartReceive(FileOffer("slow.bin", 2000000, sender.Port()), 0,
                                           CDCCControl::Existing::NewFile, FALSE, error));
    CDCCWnd* window = OnlyWindow<CDCCWnd>();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return window->GetDone() == 100000; }));
    // Nothing more comes: within a sample span and a tick the rate is 0.
    ASSERT_TRUE(PumpUntil([&] { return window->RateLine() == "Stalled"; }, std::chrono::seconds(30)));
    EXPECT_FALSE(window->IsFinished());
    window->SendMessage(WM_CLOSE);
    // The peer must have seen the close before the partial file is compared.
    ASSERT_TRUE(PumpUntil([&] { return sender.ClosedByClient(); }));
    EXPECT_EQ(Downloaded("slow.bin"), DccSenderPeer::Bytes(0, 100000));
    EXPECT_TRUE(boxes.Shown().empty());
}

}  // namespace
