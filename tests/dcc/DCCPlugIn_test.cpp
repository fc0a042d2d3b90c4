// DCC plug-ins loaded from files the suite built: install and remove with their file-type rules
// and the list in the settings, the files the loader must refuse, received files streamed to the
// plug-in byte-exact with Finish once, the transfer window's strip, progress and host functions,
// and removal while a transfer runs.
#include "DCCTestBed.h"

#include "core/Utilities.h"
#include "dcc/DCCPlugIn.h"
#include "dcc/DCCPlugInWnd.h"
#include "dcc/DCCReadToPlugIn.h"
#include "pwDCCPlugIn.h"
#include "support/DCCPlugInLog.h"
#include "support/DccSenderPeer.h"
#include "ui/Capture.h"
#include "ui/ProgressCtrl.h"

#include <dlfcn.h>
#include <string>

namespace {

std::string FinishLine(int handle, int status, const std::string& bytes)
{
    return PlugInFinishLine(handle, status, bytes);
}

int Count(const std::string& text, const std::string& part)
{
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// The plug-ins used here export TestLog, the text of the calls that reached them, and TestHost,
// the record of functions that the host gave them. The checks read the log to learn what the
// plug-in was told and in which order, and call through the record to act as the plug-in would.
class DCCPlugInTest : public DCCTestBed {
protected:
    static CDCCPlugIn* PlugIn(int index = 0) { return g_dccControl->GetPlugIn(index); }
    // Gives null when the module lacks the name. Log allows for that; Host calls the result
    // directly, so it needs a plug-in that exports TestHost.
    template <typename Function>
    static Function Export(const char* name, int index = 0)
    {
        return reinterpret_cast<Function>(GetProcAddress(PlugIn(index)->GetModule(), name));
    }
    static std::string Log(int index = 0)
    {
        auto log = Export<const char* (*)()>("TestLog", index);
        return log ? log() : "";
    }
    static const DCCHostRecord& Host(int index = 0) { return *Export<const DCCHostRecord* (*)()>("TestHost", index)(); }

    static int RuleOf(const char* name)
    {
        for (int i = 0; i < g_dccControl->GetTypeCount(); ++i)
            if (g_dccControl->GetTypeName(i) == name)
                return i;
        return -1;
    }

    // Starts a receive straight at the control, past the server line, the allow policy and the
    // query window. Within this class it hides the inherited Receive that takes a server line. A
    // failed assertion here leaves the helper, not the test that called it.
    void Receive(DccSenderPeer& sender, const char* name, ULONGLONG size, ULONGLONG resume = 0,
                 CDCCControl::Existing existing = CDCCControl::Existing::NewFile)
    {
        CString error;
        ASSERT_TRUE(g_dccControl->StartReceive(FileOffer(name, size, sender.Port()), resume, existing, FALSE, error))
            << error;
    }
    bool LogHas(const std::string& part, int index = 0)
    {
        return PumpUntil([&] { return Log(index).find(part) != std::string::npos; }, std::chrono::seconds(30));
    }
    // A pointer message to the window, in client pixels.
    static void Mouse(CWnd* window, UINT message, int x, int y)
    {
        ::SendMessage(window->m_hWnd, message, message == WM_LBUTTONDOWN ? MK_LBUTTON : 0, MAKELPARAM(x, y));
    }
};

TEST_F(DCCPlugInTest, InstallHandsItItsFileTypesAndTheListIsSaved)
{
    // PIC has a rule with its own folder before the install and TST has none, so both ways of
    // handing over a file type are met.
    g_dccControl->AddType("PIC");
    g_dccControl->SetTypeFolder(RuleOf("PIC"), "elsewhere/");
    ASSERT_TRUE(g_dccControl->InstallPlugIn(DCC_GOOD));
    // The whole log is compared: one Init, then one Startup, and no other call.
    EXPECT_EQ(Log(), "Init 2 1\nStartup\n");
    EXPECT_EQ(PlugIn()->GetName(), "Test DCC");
    EXPECT_EQ(PlugIn()->GetKept(), 7);
    EXPECT_EQ(PlugIn()->GetPicture()->GetBits()[0], 0x30);
    // The rule that was there keeps its folder; the missing one is made.
    for (const char* type : {"PIC", "TST"}) {
        const int rule = RuleOf(type);
        ASSERT_GE(rule, 0) << type;
        EXPECT_EQ(g_dccControl->GetTypeAction(rule), DCCRule::HandToPlugIn) << type;
        EXPECT_EQ(g_dccControl->FindTypePlugIn(rule), 0) << type;
    }
    EXPECT_EQ(g_dccControl->GetTypeFolder(RuleOf("PIC")), "elsewhere/");
    // The same name again is refused.
    ExpectBox(IDOK);
    EXPECT_FALSE(g_dccControl->InstallPlugIn(DCC_GOOD));
    EXPECT_EQ(boxes.Shown().back().text,
              "A plug-in with that name already exists. You can't install two copies of the same plug-in.");
    // DCC_OTHER claims TST as well, and the plug-in installed last takes the type over.
    ASSERT_TRUE(g_dccControl->InstallPlugIn(DCC_OTHER));
    EXPECT_EQ(g_dccControl->FindTypePlugIn(RuleOf("TST")), 1);
    g_dccControl->Save();

    CWinApp* app = AfxGetApp();
    // Entries are numbered from 0 in eight digits, so the second of the two is "00000001". The
    // path is stored without its prefix.
    EXPECT_EQ(app->GetProfileInt("DCC Plug-ins", "Count", 0), 2u);
    EXPECT_EQ(app->GetProfileString("DCC Plug-ins", "00000001", ""), StripPrefix(DCC_OTHER));
    // Loaded again at the next start, with the rules.
    CDCCControl* kept = g_dccControl;
    {
        // This control ends with the block, before the global pointer is put back to the one that
        // the fixture works with.
        CDCCControl loaded;
        ASSERT_EQ(loaded.GetPlugInCount(), 2);
        EXPECT_EQ(loaded.GetPlugIn(0)->GetName(), "Test DCC");
        EXPECT_EQ(loaded.GetTypeAction(RuleOf("PIC")), DCCRule::HandToPlugIn);
    }
    g_dccControl = kept;
}

TEST_F(DCCPlugInTest, InstallingAndRemovingReachTheSettings)
{
    CWinApp* app = AfxGetApp();
    // Saving first leaves nothing unsaved, so the next Save has the new plug-in as its one change.
    g_dccControl->Save();
    // A plug-in without file types changes no rule; it must be saved all the same.
    ASSERT_TRUE(g_dccControl->InstallPlugIn(DCC_PLAIN));
    g_dccControl->Save();
    EXPECT_EQ(app->GetProfileInt("DCC Plug-ins", "Count", 0), 1u);
    EXPECT_EQ(app->GetProfileString("DCC Plug-ins", "00000000", ""), StripPrefix(DCC_PLAIN));

    ASSERT_TRUE(g_dccControl->InstallPlugIn(DCC_GOOD));
    g_dccControl->Save();
    const int rule = RuleOf("TST");
    // The default of each read differs from the value expected (0 against 2 here, 2 against 0 and
    // 9 against 0 below), so a missing entry can't pass. Action 2 is the hand-over to a plug-in, 0
    // is saving to the folder.
    EXPECT_EQ(app->GetProfileInt("DCC Filetypes", ListEntryName(rule, "Action"), 0), 2u);
    // Removal: the shorter list and the rule back at saving are written.
    g_dccControl->RemovePlugIn(1);
    g_dccControl->Save();
    EXPECT_EQ(app->GetProfileInt("DCC Plug-ins", "Count", 0), 1u);
    EXPECT_EQ(app->GetProfileInt("DCC Filetypes", ListEntryName(rule, "Action"), 2), 0u);
    // The rule still names its plug-in after the removal, though its action is back at saving.
    EXPECT_EQ(g_dccControl->GetTypePlugIn(rule), "Test DCC");
    g_dccControl->RemovePlugIn(0);
    g_dccControl->Save();
    EXPECT_EQ(app->GetProfileInt("DCC Plug-ins", "Count", 9), 0u);
}

TEST_F(DCCPlugInTest, HostileFilesAreRefusedWithTheReasonAndLoseNothing)
{
    folder.Write("text.KestrinDCCPlugIn", "not a library at all");
    const std::string text = folder / "text.KestrinDCCPlugIn";
    const std::string missing = folder / "missing.KestrinDCCPlugIn";
    // The first two cannot be loaded as libraries. The others load and are then turned down: for
    // the wrong kind, by their own refusal, or for a malformed file type. The box must show both
    // the opening and the reason.
    const struct {
        std::string path;
        const char* opening;
        const char* reason;
    } cases[] = {
        {missing, "Failed to load plug-in", "missing.KestrinDCCPlugIn"},
        {text, "Failed to load plug-in", "text.KestrinDCCPlugIn"},
        {SC_FOR_DCC, "is not compatible with this version of Kestrin", "no DCC plug-in"},
        {DCC_SCKIND, "is not compatible with this version of Kestrin", "no DCC plug-in"},
        {DCC_REFUSES, "is not compatible with this version of Kestrin", "refused"},
        {DCC_UNTERMINATED, "is not compatible with this version of Kestrin", "file type is not terminated"},
    };
    // A refused library is released again: nothing of it stays mapped.
    auto mapped = [](const std::string& path) {
        // RTLD_NOLOAD loads nothing: it gives a handle if the library is already in the process,
        // else null. The handle counts as a reference, so it is closed again, or the probe itself
        // would keep the library mapped.
        void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
        if (library)
            dlclose(library);
        return library != nullptr;
    };
    // A good plug-in is installed first, so that a refusal has something to damage: the list, the
    // rules and this plug-in's log must be the same afterwards.
    ASSERT_TRUE(g_dccControl->InstallPlugIn(DCC_GOOD));
    g_dccControl->Save();
    const int rules = g_dccControl->GetTypeCount();
    for (const auto& c : cases) {
        ExpectBox(IDOK);
        EXPECT_FALSE(g_dccControl->InstallPlugIn(c.path.c_str())) << c.path;
        const CString shown = boxes.Shown().back().text;
        EXPECT_NE(shown.Find(c.opening), -1) << shown;
        EXPECT_NE(shown.Find(c.reason), -1) << shown;
        EXPECT_EQ(g_dccControl->GetPlugInCount(), 1);
        EXPECT_EQ(g_dccControl->GetTypeCount(), rules);
        EXPECT_FALSE(mapped(c.path)) << c.path;
    }
    EXPECT_TRUE(mapped(DCC_GOOD));
    EXPECT_EQ(Log(), "Init 2 1\nStartup\n");
}

TEST_F(DCCPlugInTest, AReceivedFileReachesThePlugInByteExactAndFinishesOnce)
{
    ASSERT_TRUE(g_dccControl->InstallPlugIn(DCC_GOOD));
    const ULONGLONG size = 300000;
    DccSenderPeer sender({size});
    Receive(sender, "x.tst", size);
    const std::string whole = DccSenderPeer::Bytes(0, size);
    ASSERT_TRUE(LogHas("Finish 1")) << Log();
    ASSERT_TRUE(PumpUntil([&] { return sender.Done(); }));
    // Finish has been seen and the sender is done. What is still queued runs now, so that a second
    // Finish would be in the log before they are counted.
    PumpPending();
    const std::string log = Log();
    EXPECT_NE(log.find("Start 1 x.tst 300000\nWindow 1 made\n"), std::string::npos) << log;
    EXPECT_NE(log.find(FinishLine(1, 0, whole)), std::string::npos) << log;
    EXPECT_EQ(Count(log, "Finish"), 1) << log;
    EXPECT_EQ(Downloaded("x.tst"), whole);
    // No file window: the plug-in's own shows the transfer.
    EXPECT_EQ(OnlyWindow<CDCCWnd>(), nullptr);
    CDCCPlugInWnd* window = OnlyWindow<CDCCPlugInWnd>();
    ASSERT_NE(window, nullptr);
    CString caption;
    window->GetWindowText(caption);
    EXPECT_EQ(caption, "x.tst - bob");
    EXPECT_EQ(window->GetProgress()->GetPos(), CDCCPlugInWnd::ProgressRange);
    // The socket is gone once the transfer has ended, while the window stays open.
    EXPECT_EQ(window->GetSocket(), nullptr);
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(DCCPlugInTest, ASenderThatClosesEarlyGivesFinishTwoAndABox)
{
    ASSERT_TRUE(g_dccControl->InstallPlugIn(DCC_GOOD));
    const ULONGLONG size = 400000, part = 150000;
    DccSenderPeer::Script script{size};
    script.stopAt = part;
    script.after = DccSenderPeer::After::Close;
    DccSenderPeer sender(script);
    ExpectBox(IDOK);
    Receive(sender, "cut.tst", size);
    ASSERT_TRUE(LogHas("Finish 1")) << Log();
    // Status 2 is an end before the full size, 0 a complete file. The line must match the 150000
    // bytes that arrived.
    EXPECT_NE(Log().find(FinishLine(1, 2, DccSenderPeer::Bytes(0, part))), std::string::npos) << Log();
    EXPECT_EQ(Count(Log(), "Finish"), 1);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].caption, "DCC error");
    EXPECT_EQ(boxes.Shown()[0].text, "Connection closed by other end");
    EXPECT_EQ(Downloaded("cut.tst"), DccSenderPeer::Bytes(0, part));
}

TEST_F(DCCPlugInTest, AResumeHandsThePartOnDiskFirst)
{
    ASSERT_TRUE(g_dccControl->InstallPlugIn(DCC_GOOD));
    const ULONGLONG size = 600000, part = 350000;
    PutDownload("more.tst", DccSenderPeer::Bytes(0, part));
    DccSenderPeer::Script script{size};
    // The sender starts at byte 350000 and so sends the last 250000. The Finish line is for all
    // 600000, which can match only if the plug-in was given the part on disk first.
    script.start = part;
    DccSenderPeer sender(script);
    Receive(sender, "more.tst", size, part, CDCCControl::Existing::Resume);
    ASSERT_TRUE(LogHas("Finish 1")) << Log();
    const std::string whole = DccSenderPeer::Bytes(0, size);
    EXPECT_NE(Log().find(FinishLine(1, 0, whole)), std::string::npos) << Log();
    EXPECT_EQ(Downloaded("more.tst"), whole);
}

TEST_F(DCCPlugInTest, TheStripKeepsItsPressWhereverTheMouseIsReleased)
{
    ASSERT_TRUE(g_dccControl->InstallPlugIn(DCC_GOOD));
    const ULONGLONG size = 300000;
    DccSenderPeer::Script script{size};
    script.stopAt = size / 2;
    // Stall keeps the connection open after 150000 of the 300000 bytes, so the transfer is still
    // running while the mouse is used.
    script.after = DccSenderPeer::After::Stall;
    DccSenderPeer sender(script);
    Receive(sender, "slow.tst", size);
    CDCCPlugInWnd* window = OnlyWindow<CDCCPlugInWnd>();
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->GetSocket(), nullptr);
    // Half of a file above 64 KiB is half of the bar.
    ASSERT_TRUE(PumpUntil([&] { return window->GetProgress()->GetPos() == CDCCPlugInWnd::ProgressRange / 2; }))
        << window->GetProgress()->GetPos();
    CRect client;
    window->GetClientRect(&client);
    EXPECT_EQ(client.Width(), 96);
    EXPECT_EQ(client.Height(), 40 + 19 + ::GetSystemMetrics(SM_CYHSCROLL));

    // Below the strip the plug-in hears, y counted from the picture's top.
    Mouse(window, WM_LBUTTONDOWN, 30, 25);
    Mouse(window, WM_LBUTTONUP, 30, 25);
    // The strip takes the top 19 pixels: 25 - 19 = 6. The number after the handle is 0 for the
    // press and 1 for the release.
    EXPECT_NE(Log().find("Event 1 0 30 6\nEvent 1 1 30 6\n"), std::string::npos) << Log();
    // Close pressed, dragged down into the picture and released there: the strip lets go of the
    // mouse, the plug-in hears nothing, and the transfer goes on.
    const std::string before = Log();
    Mouse(window, WM_LBUTTONDOWN, 100, 10);
    // With the capture, moves and the release come to this window wherever the pointer is, so the
    // strip can tell that Close was left.
    EXPECT_EQ(GetCapture(), window->m_hWnd);
    Mouse(window, WM_MOUSEMOVE, 100, 30);
    Mouse(window, WM_LBUTTONUP, 100, 30);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_FALSE(window->GetStrip()->IsPressed());
    EXPECT_EQ(Log(), before);
    // A close that the release had posted would run here; the window must still exist after it.
    PumpPending();
    ASSERT_TRUE(::IsWindow(window->m_hWnd));
    // Dragged back onto Close and released: the transfer ends (Finish 2) and the window closes.
    const HWND handle = window->m_hWnd;
    Mouse(window, WM_LBUTTONDOWN, 100, 10);
    Mouse(window, WM_MOUSEMOVE, 100, 30);
    Mouse(window, WM_MOUSEMOVE, 101, 10);
    Mouse(window, WM_LBUTTONUP, 101, 10);
    // Finish is in the log as soon as the release returns; the end of the window and of the
    // connection is pumped for.
    EXPECT_NE(Log().find(FinishLine(1, 2, DccSenderPeer::Bytes(0, size / 2))), std::string::npos) << Log();
    EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(handle) && sender.ClosedByClient(); }));
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(DCCPlugInTest, TransfersAreKeptApartByPlugInAndHandle)
{
    ASSERT_TRUE(g_dccControl->InstallPlugIn(DCC_GOOD));
    ASSERT_TRUE(g_dccControl->InstallPlugIn(DCC_PLAIN));
    // The second plug-in takes PIC files; it makes its window only once data comes.
    g_dccControl->SetTypePlugIn(RuleOf("PIC"), 1);
    AfxGetApp()->WriteProfileInt("Plug-in Plain DCC", "later", 1);
    DccSenderPeer::Script script{200000};
    script.stopAt = 100000;
    script.after = DccSenderPeer::After::Stall;
    // The first two stop half-way and stay open; the third completes. Handles count per plug-in:
    // a.tst and b.tst are 1 and 2 of the first, c.pic is 1 of the second.
    DccSenderPeer first(script), second(script), third({200000});
    Receive(first, "a.tst", 200000);
    Receive(second, "b.tst", 200000);
    Receive(third, "c.pic", 200000);
    ASSERT_TRUE(LogHas("Start 2 b.tst"));
    ASSERT_TRUE(LogHas("Finish 1 0", 1)) << Log(1);
    // Made after Start, its window got the transfer at the next block.
    CDCCPlugInWnd* late = CDCCPlugInWnd::Find(PlugIn(1), 1);
    ASSERT_NE(late, nullptr);
    CString caption;
    late->GetWindowText(caption);
    EXPECT_EQ(caption, "c.pic - bob");
    EXPECT_EQ(late->GetProgress()->GetPos(), CDCCPlugInWnd::ProgressRange);

    // Refused sizes make nothing and leave the descriptor alone.
    const DCCHostRecord& host = Host(1);
    // Zero, negative, a width just past 512, and a pair whose product, 2^40, overflows 32 bits.
    // The -7 marks a descriptor that the call must not touch. Handle 5 belongs to no transfer
    // here, so a window found under it would come from this call.
    for (const auto& size : {std::pair<intptr_t, intptr_t>{0, 10}, {10, -1}, {513, 512}, {1 << 20, 1 << 20}}) {
        PlugInBitmap out{-7, -7, -7, nullptr};
        EXPECT_EQ(host.CreateTransferWindow(host.host, 5, size.first, size.second, &out, 1, 1), nullptr);
        EXPECT_EQ(out.width, -7);
        EXPECT_EQ(CDCCPlugInWnd::Find(PlugIn(1), 5), nullptr);
    }

    // Each handle reaches its own transfer: closing the first plug-in's handle 2 ends b.tst only.
    ASSERT_TRUE(PumpUntil([&] { return first.SentAll() && second.SentAll(); }));
    ASSERT_NE(CDCCPlugInWnd::Find(PlugIn(0), 2), nullptr);
    Host(0).CloseTransferWindow(Host(0).host, 99);  // no such transfer: nothing
    Host(0).CloseTransferWindow(Host(0).host, 2);
    EXPECT_TRUE(PumpUntil([&] { return second.ClosedByClient() && !CDCCPlugInWnd::Find(PlugIn(0), 2); }));
    EXPECT_NE(Log().find(FinishLine(2, 2, DccSenderPeer::Bytes(0, 100000))), std::string::npos) << Log();
    // Handle 1 of this plug-in is still running, although handle 1 of the other plug-in has
    // finished and handle 2 has just been closed.
    EXPECT_EQ(Log().find("Finish 1"), std::string::npos) << Log();
    ASSERT_NE(CDCCPlugInWnd::Find(PlugIn(0), 1), nullptr);
    Host(0).CloseTransferWindow(Host(0).host, 1);
    EXPECT_TRUE(PumpUntil([&] { return first.ClosedByClient(); }));
    EXPECT_NE(Log().find(FinishLine(1, 2, DccSenderPeer::Bytes(0, 100000))), std::string::npos) << Log();
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(DCCPlugInTest, RemovalEndsItsTransfersAndClosesItsWindowsFirst)
{
    ASSERT_TRUE(g_dccControl->InstallPlugIn(DCC_GOOD));
    DccSenderPeer::Script script{200000};
    script.stopAt = 50000;
    script.after = DccSenderPeer::After::Stall;
    DccSenderPeer sender(script);
    Receive(sender, "gone.tst", 200000);
    CDCCPlugInWnd* window = OnlyWindow<CDCCPlugInWnd>();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return sender.SentAll(); }));
    // 50000 of 200000 bytes is a quarter of the bar. This wait shows that the bytes have arrived,
    // where SentAll tells just that they left the sender.
    ASSERT_TRUE(PumpUntil([&] { return window->GetProgress()->GetPos() == CDCCPlugInWnd::ProgressRange / 4; }));
    const HWND handle = window->m_hWnd;
    // The removal is complete when the call returns: nothing is pumped before the window is found
    // gone. The module goes with it, so its log can't be asked any more, and the Finish line is
    // read from the settings, where the plug-in left it.
    g_dccControl->RemovePlugIn(0);
    EXPECT_FALSE(::IsWindow(handle));
    EXPECT_EQ(g_dccControl->GetPlugInCount(), 0);
    // The plug-in heard of the end while it was still loaded.
    EXPECT_EQ(AfxGetApp()->GetProfileString("Plug-in Test DCC", "finish", ""),
              FinishLine(1, 2, DccSenderPeer::Bytes(0, 50000)).c_str());
    EXPECT_TRUE(PumpUntil([&] { return sender.ClosedByClient(); }));
    // What arrived stays.
    EXPECT_EQ(Downloaded("gone.tst"), DccSenderPeer::Bytes(0, 50000));
}

}  // namespace
