// Receiving files: from a scripted sender on loopback, through the DCC control's receive, into the
// download folder. What arrives is written exactly, acknowledged as peers expect, and kept when
// the transfer fails; nothing that was in the folder is touched without the user's choice.
#include "DCCTestBed.h"

#include "core/Utilities.h"
#include "dcc/DCCReadSocket.h"
#include "support/DccSenderPeer.h"
#include "support/FileSizeLimit.h"
#include "ui/ProgressCtrl.h"

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Runs whole receives against a scripted sender and compares the window's status, the bytes on
// disk and the acknowledgements the sender collected. Transfer is the usual path: it starts the
// receive through the DCC control, then pumps messages until the window has finished and the
// sender is done, so a test can look at settled results. Tests whose receive is refused, or has to
// be stopped halfway, call StartReceive themselves. The Existing value passed along states what
// may happen to a file already there, and several tests check that a wrong choice leaves it
// untouched.
class DCCReceiveTest : public DCCTestBed {
protected:
    // Starts the receive of the sender's file and waits until its window has an outcome.
    CDCCWnd* Transfer(DccSenderPeer& sender, const char* name, ULONGLONG size, ULONGLONG resume = 0,
                     CDCCControl::Existing existing = CDCCControl::Existing::NewFile)
    {
        CString error;
        EXPECT_TRUE(g_dccControl->StartReceive(FileOffer(name, size, sender.Port()), resume, existing, FALSE, error))
            << error;
        CDCCWnd* window = OnlyWindow<CDCCWnd>();
        EXPECT_NE(window, nullptr);
        // Transfer returns a value, so it cannot use ASSERT; a missing window is skipped here,
        // because the wait would dereference it, and the caller tests the returned pointer.
        if (window)
            EXPECT_TRUE(PumpUntil([&] { return window->IsFinished() && sender.Done(); }, std::chrono::seconds(30)));
        return window;
    }

    // The descriptors this process holds open.
    static int OpenDescriptors()
    {
        // The iterator's own descriptor is counted too. It is there in every call, so two counts
        // can be compared though neither is exact.
        int count = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
            ++count;
        return count;
    }
};

TEST_F(DCCReceiveTest, AFileArrivesByteExactAndEachReadIsAcknowledgedWithTheTotal)
{
    // 3145745 bytes: the odd 17 keep the end of the file off any round block size.
    const ULONGLONG size = 3 * 1024 * 1024 + 17;
    DccSenderPeer sender({size});
    CDCCWnd* window = Transfer(sender, "data.bin", size);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetStatus(), "Completed OK");
    EXPECT_EQ(window->GetDone(), size);
    EXPECT_EQ(Downloaded("data.bin"), DccSenderPeer::Bytes(0, std::size_t(size)));
    const std::vector<uint32_t> acks = sender.Acks();
    ASSERT_FALSE(acks.empty());
    // Acknowledgements are running totals, so they may repeat but not fall.
    EXPECT_TRUE(std::is_sorted(acks.begin(), acks.end()));
    EXPECT_EQ(acks.back(), uint32_t(size));
    EXPECT_EQ(window->GetProgress()->GetPos(), CDCCWnd::ProgressRange);
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(DCCReceiveTest, AResumeAppendsFromTheExistingSizeAndCountsItInTheFirstAcknowledgement)
{
    // The file on disk ends up 250010 bytes long, ten more than the position resumed from. Those
    // ten have to give way to the sender's bytes, so writing starts at the given position and not
    // at the end of the file.
    const ULONGLONG size = 600000, part = 250000;
    // An older attempt left the start of the file, and a stale tail after it.
    PutDownload("song.ogg", DccSenderPeer::Bytes(0, part) + "stale tail");
    DccSenderPeer sender({size, part});
    CDCCWnd* window = Transfer(sender, "song.ogg", size, part, CDCCControl::Existing::Resume);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetStatus(), "Completed OK");
    EXPECT_EQ(Downloaded("song.ogg"), DccSenderPeer::Bytes(0, size));
    const std::vector<uint32_t> acks = sender.Acks();
    ASSERT_FALSE(acks.empty());
    // The first acknowledgement already includes the 250000 bytes held, plus at least one that has
    // just arrived. A count of new bytes alone would tell the sender that it was far behind.
    EXPECT_GT(acks.front(), uint32_t(part));
    EXPECT_EQ(acks.back(), uint32_t(size));
}

TEST_F(DCCReceiveTest, AResumeAcrossFourGiBIsAcknowledgedModuloTwoToThe32)
{
    // We hold all of a file just over 4 GiB but its last few MiB (sparse): only the tail travels,
    // and the acknowledgements wrap as the sender expects.
    const ULONGLONG size = (ULONGLONG(1) << 32) + 3 * 1024 * 1024, held = (ULONGLONG(1) << 32) - 2 * 1024 * 1024;
    PutDownload("disk.img", "");
    // Growing the file this way leaves a hole that reads as zeros, so nearly 4 GiB are held
    // without being written.
    std::filesystem::resize_file(folder / "downloads/disk.img", held);
    DccSenderPeer sender({size, held});
    CDCCWnd* window = Transfer(sender, "disk.img", size, held, CDCCControl::Existing::Resume);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetStatus(), "Completed OK");
    EXPECT_EQ(window->GetDone(), size);
    // Checked before the read below, which relies on the tail being there.
    ASSERT_EQ(std::filesystem::file_size(folder / "downloads/disk.img"), size);
    std::ifstream file(folder / "downloads/disk.img", std::ios::binary);
    file.seekg(std::streamoff(held));
    std::string tail(std::size_t(size - held), '\0');
    file.read(tail.data(), std::streamsize(tail.size()));
    // Compared inside EXPECT_TRUE so that a mismatch does not print two strings of 5 MiB.
    EXPECT_TRUE(tail == DccSenderPeer::Bytes(held, tail.size()));
    const std::vector<uint32_t> acks = sender.Acks();
    ASSERT_FALSE(acks.empty());
    // The size is 4298113024, which leaves 3145728 in 32 bits. The totals fall once as they pass 4
    // GiB, so their order is not checked here.
    EXPECT_EQ(acks.back(), uint32_t(size));
}

TEST_F(DCCReceiveTest, AResumeBeyondTheFileIsRefusedAndLeavesItAlone)
{
    PutDownload("short.bin", "1234");
    CString error;
    // Position 50 lies past the 4 bytes on disk; going on would leave a gap. No sender is set up,
    // as the refusal has to come before a connection is needed.
    EXPECT_FALSE(g_dccControl->StartReceive(FileOffer("short.bin", 100, 5000), 50, CDCCControl::Existing::Resume,
                                            FALSE, error));
    EXPECT_FALSE(error.IsEmpty());
    EXPECT_EQ(Downloaded("short.bin"), "1234");
    EXPECT_TRUE(Windows<CDCCWnd>().empty());
}

TEST_F(DCCReceiveTest, ASenderThatSendsMoreThanItOfferedGetsExactlyTheOfferWritten)
{
    const ULONGLONG size = 100000;
    // The sender has 170000 bytes to give, 70000 beyond the offer. The comparison below covers the
    // length too, so one surplus byte on disk would fail it.
    DccSenderPeer sender({size, 0, 70000});
    CDCCWnd* window = Transfer(sender, "exact.bin", size);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetStatus(), "Completed OK");
    EXPECT_EQ(Downloaded("exact.bin"), DccSenderPeer::Bytes(0, size));
}

TEST_F(DCCReceiveTest, ASenderThatClosesEarlyLeavesThePartForAResume)
{
    const ULONGLONG size = 400000, part = 150000;
    DccSenderPeer::Script script{size};
    script.stopAt = part;
    script.after = DccSenderPeer::After::Close;
    DccSenderPeer sender(script);
    CDCCWnd* window = Transfer(sender, "cut.bin", size);
    ASSERT_NE(window, nullptr);
    // An early close has a status of its own, so the 150000 bytes kept are not taken for a
    // complete file.
    EXPECT_EQ(window->GetStatus(), "Connection closed by other end");
    EXPECT_EQ(Downloaded("cut.bin"), DccSenderPeer::Bytes(0, part));

    // Offered again, even to a user who lets every offer start, it asks to resume first.
    g_dccControl->SetAutomatic(CDCCControl::AskNever);
    // No sender stands behind port 6000: the test ends with the request to resume, before any
    // connection.
    Offer("bob", "cut.bin", "6000", std::to_string(size));
    CDCCQueryWnd* query = OnlyWindow<CDCCQueryWnd>();
    ASSERT_NE(query, nullptr);
    EXPECT_EQ(query->GetAcceptText(), "Trying resume");
    // The position asked for is the length of the part that the first transfer left.
    EXPECT_TRUE(PumpUntil([&] { return ServerGot("PRIVMSG bob :\x01" "DCC RESUME cut.bin 6000 150000\x01"); }));
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(DCCReceiveTest, AnEmptyFileIsCompleteWhenTheSenderCloses)
{
    DccSenderPeer::Script script{0};
    // With 0 bytes offered no arriving data can complete the transfer, so the close has to be the
    // end, and here it counts as success where it would otherwise be an error.
    script.after = DccSenderPeer::After::Close;
    DccSenderPeer sender(script);
    CDCCWnd* window = Transfer(sender, "empty.txt", 0);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetStatus(), "Completed OK");
    // Existence is checked on its own, since empty content says little about whether a file was
    // made.
    EXPECT_TRUE(IsDownloaded("empty.txt"));
    EXPECT_EQ(Downloaded("empty.txt"), "");
    // Closing the window afterwards reaches no socket.
    window->SendMessage(WM_CLOSE);
    PumpPending();
    EXPECT_TRUE(Windows<CDCCWnd>().empty());
}

TEST_F(DCCReceiveTest, AFailedWriteEndsTheTransferInTheWindowLine)
{
    // Writes beyond 64 KiB fail: the file system is "full".
    FileSizeLimit limit(65536);
    ASSERT_TRUE(limit.IsSet());
    const ULONGLONG size = 1000000;
    DccSenderPeer sender({size});
    CDCCWnd* window = Transfer(sender, "big.bin", size);
    // Lifted before the first ASSERT, which could leave the test, so that the checks do not run
    // under the limit.
    limit.Lift();
    ASSERT_NE(window, nullptr);
    // The status is matched by its start; the text after it may vary.
    EXPECT_EQ(window->GetStatus().Find("Error writing to file "), 0) << window->GetStatus();
    EXPECT_TRUE(sender.ClosedByClient());
    // The bound is an upper one because how much of the failing write still gets in is not fixed.
    EXPECT_LE(folder.Read("downloads/big.bin").size(), 65536u);
    EXPECT_TRUE(boxes.Shown().empty());
    window->SendMessage(WM_CLOSE);
    PumpPending();
}

TEST_F(DCCReceiveTest, NothingInTheFolderIsOpenedWithoutTheUsersChoice)
{
    // A folder outside the downloads, holding what the links point to, so a write through a link
    // would show up here.
    const TempDir elsewhere;
    elsewhere.Write("secret.txt", "keep me");
    PutDownload("there.txt", "already here");
    ASSERT_EQ(symlink((elsewhere / "secret.txt").c_str(), (Downloads() + "/link.txt").c_str()), 0);
    // The target does not exist: an open that creates files and follows links would make it.
    ASSERT_EQ(symlink((elsewhere / "made.txt").c_str(), (Downloads() + "/dangling.txt").c_str()), 0);
    ASSERT_EQ(mkfifo((Downloads() + "/pipe.txt").c_str(), 0600), 0);
    // With a reader waiting, a receive that wrongly opened the pipe would get it at once: the
    // test then fails instead of hanging.
    const int reader = open((Downloads() + "/pipe.txt").c_str(), O_RDONLY | O_NONBLOCK);
    // The nonblocking open for reading succeeds without a writer. An open for writing would
    // otherwise block until a reader came.
    ASSERT_GE(reader, 0);
    // A plain file with content, a link to a file, a link to nothing and a pipe: as a new file,
    // each has to be refused with an error text.
    for (const char* name : {"there.txt", "link.txt", "dangling.txt", "pipe.txt"}) {
        CString error;
        EXPECT_FALSE(g_dccControl->StartReceive(FileOffer(name, 10, 5000), 0, CDCCControl::Existing::NewFile, FALSE,
                                                error))
            << name;
        EXPECT_FALSE(error.IsEmpty()) << name;
    }
    // Overwriting and resuming never write through a link either.
    for (const auto existing : {CDCCControl::Existing::Overwrite, CDCCControl::Existing::Resume}) {
        CString error;
        // Position 3 lies within the 7 bytes of the link's target, so the resume cannot be refused
        // for being past the end; it is the link that stops it.
        EXPECT_FALSE(g_dccControl->StartReceive(FileOffer("link.txt", 100, 5000), 3, existing, FALSE, error));
    }
    EXPECT_EQ(Downloaded("there.txt"), "already here");
    EXPECT_EQ(elsewhere.Read("secret.txt"), "keep me");
    EXPECT_FALSE(elsewhere.Exists("made.txt"));
    EXPECT_TRUE(Windows<CDCCWnd>().empty());
    // A writer that came and went leaves the reader hung up.
    pollfd watch{reader, POLLIN, 0};
    // A hang-up is reported though just POLLIN is asked for, so 0 means neither data nor a writer
    // that has left. The timeout of 0 keeps the check from waiting.
    EXPECT_EQ(poll(&watch, 1, 0), 0) << "the pipe was opened";
    close(reader);

    // An empty file loses nothing: it is taken.
    PutDownload("blank.txt", "");
    DccSenderPeer sender({5});
    CDCCWnd* window = Transfer(sender, "blank.txt", 5);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Downloaded("blank.txt"), DccSenderPeer::Bytes(0, 5));
}

TEST_F(DCCReceiveTest, TheSizeTestAndTheReceiveUseTheSamePath)
{
    // A folder from the root: the size is read where the receive writes.
    const TempDir absolute;
    // The leading slash is swapped for a backslash, so /tmp/x would become \tmp/x: still a path
    // from the root, but in the other spelling.
    g_dccControl->SetTypeFolder(0, ("\\" + absolute.Path().substr(1)).c_str());
    absolute.Write("part.bin", DccSenderPeer::Bytes(0, 1000));
    EXPECT_EQ(g_dccControl->GetExistingSize("part.bin"), 1000u);
    CString path;
    g_dccControl->ReceivePath("part.bin", FALSE, path);
    // ReceivePath may keep the spelling of the setting; MapPath turns it into the path on disk,
    // which is what gets compared.
    EXPECT_EQ(MapPath(path), (absolute / "part.bin").c_str());
    DccSenderPeer sender({3000, 1000});
    CDCCWnd* window = Transfer(sender, "part.bin", 3000, 1000, CDCCControl::Existing::Resume);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetStatus(), "Completed OK");
    EXPECT_EQ(absolute.Read("part.bin"), DccSenderPeer::Bytes(0, 3000));
}

TEST_F(DCCReceiveTest, EachRuleReadsTheSizeWhereItsReceiveWrites)
{
    // Folders of every kind, on rules of their own: relative ones lie in the program folder,
    // those from the root (either slash) do not. The size that decides between resume and
    // overwrite is read from the very file the receive then writes.
    const TempDir program, absolute;
    program.MakeFolder("pictures");
    absolute.MakeFolder("texts");
    // Puts the global program folder back when the test ends, also when an ASSERT leaves it early;
    // later tests would otherwise run with a folder that is gone.
    struct ProgramFolder {
        CString saved = g_programFolder;
        ~ProgramFolder() { g_programFolder = saved; }
    } restore;
    g_programFolder = CString(program.Path().c_str()) + "/";
    // folder is the setting as a user might write it, onDisk the place it has to lead to.
    const struct {
        const char* type;
        std::string folder;
        std::string onDisk;
    } cases[] = {
        {"JPG", "pictures/", program / "pictures"},
        {"ISO", absolute.Path(), absolute.Path()},
        {"TXT", "\\" + absolute.Path().substr(1) + "\\texts", absolute / "texts"},
    };
    for (const auto& c : cases) {
        // A new rule goes to the end of the list, so the count less one is its index.
        g_dccControl->AddType(c.type);
        g_dccControl->SetTypeFolder(g_dccControl->GetTypeCount() - 1, c.folder.c_str());
    }
    for (const auto& c : cases) {
        const std::string name = std::string("part.") + c.type;
        const std::string file = c.onDisk + "/" + name;
        {
            // The inner block closes the stream before the size is read; the 1000 bytes could
            // otherwise still sit in its buffer.
            std::ofstream out(file, std::ios::binary);
            out << DccSenderPeer::Bytes(0, 1000);
        }
        EXPECT_EQ(g_dccControl->GetExistingSize(name.c_str()), 1000u) << c.type;
        CString path;
        g_dccControl->ReceivePath(name.c_str(), FALSE, path);
        EXPECT_EQ(MapPath(path), file.c_str()) << c.type;
    }
    // One rule is carried through to a real transfer, the one with the relative folder: bytes 1000
    // to 2999 have to join the part under the program folder, not under the downloads.
    DccSenderPeer sender({3000, 1000});
    CDCCWnd* window = Transfer(sender, "part.JPG", 3000, 1000, CDCCControl::Existing::Resume);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetStatus(), "Completed OK");
    EXPECT_EQ(program.Read("pictures/part.JPG"), DccSenderPeer::Bytes(0, 3000));
    EXPECT_FALSE(IsDownloaded("part.JPG"));
}

TEST_F(DCCReceiveTest, AHelperGetsTheFileAsOneArgumentOnceItIsWhole)
{
    const TempDir tools;
    // The script writes each argument on a line of its own into a file named after itself with
    // .out added, so the number of lines shows how many arguments it got. The space in its name
    // also tests that the helper's own path is kept whole.
    tools.Write("show helper", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.out\"\n");
    chmod((tools / "show helper").c_str(), 0755);
    g_dccControl->AddType("TXT");
    const int rule = g_dccControl->GetTypeCount() - 1;
    g_dccControl->SetTypeAction(rule, DCCRule::SaveAndRunHelper);
    g_dccControl->SetTypeHelper(rule, (tools / "show helper").c_str());
    // Spaces and a semicolon would split this name if a shell read it, and the leading dash could
    // pass for an option. The expected output is one line with the full path, so the dash does not
    // come first.
    const char* name = "-rf notes; rm x.txt";
    DccSenderPeer sender({2000});
    CDCCWnd* window = Transfer(sender, name, 2000);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetStatus(), "Completed OK");
    ASSERT_TRUE(PumpUntil([&] { return tools.Exists("show helper.out"); }));
    // The shell creates the output file before the loop writes to it, so existing is not enough
    // and content is waited for as well.
    ASSERT_TRUE(PumpUntil([&] { return !tools.Read("show helper.out").empty(); }));
    EXPECT_EQ(tools.Read("show helper.out"), Downloads() + "/" + name + "\n");
}

TEST_F(DCCReceiveTest, AHelperThatCannotStartIsSaidInTheWindow)
{
    // The rule says BIN and the file is x.bin: the helper's failure below shows that the rule
    // applied, so case does not matter.
    g_dccControl->AddType("BIN");
    const int rule = g_dccControl->GetTypeCount() - 1;
    g_dccControl->SetTypeAction(rule, DCCRule::SaveAndRunHelper);
    g_dccControl->SetTypeHelper(rule, (folder / "no such helper").c_str());
    DccSenderPeer sender({10});
    CDCCWnd* window = Transfer(sender, "x.bin", 10);
    ASSERT_NE(window, nullptr);
    // The helper's failure takes the place of the usual success text, though the file itself
    // arrived and is kept.
    EXPECT_EQ(window->GetStatus(), "Failed to load helper");
    EXPECT_EQ(Downloaded("x.bin"), DccSenderPeer::Bytes(0, 10));
}

TEST_F(DCCReceiveTest, ARuleForAPlugInSavesToItsFolderMeanwhile)
{
    g_dccControl->AddType("JPG");
    const int rule = g_dccControl->GetTypeCount() - 1;
    // No folder is set on this rule, and the file is expected in the download folder.
    g_dccControl->SetTypeAction(rule, DCCRule::HandToPlugIn);
    DccSenderPeer sender({300});
    CDCCWnd* window = Transfer(sender, "photo.jpg", 300);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetStatus(), "Completed OK");
    EXPECT_EQ(Downloaded("photo.jpg"), DccSenderPeer::Bytes(0, 300));
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(DCCReceiveTest, ARefusedConnectionIsSaidInTheWindow)
{
    uint16_t closed = 0;
    {
        // Borrows a port that was really listened on and gives it up with the end of the block, so
        // that the connection below finds nobody there.
        DccSenderPeer gone({1});
        closed = gone.Port();
        // Connect once so that it ends.
        CString error;
        // The result is not looked at; this receive serves to bring the sender to its end.
        g_dccControl->StartReceive(FileOffer("first.bin", 1, closed), 0, CDCCControl::Existing::NewFile, FALSE, error);
        PumpUntil([&] { return gone.Done(); });
    }
    // Clears the first transfer's window, so that OnlyWindow finds the refused one.
    for (CDCCWnd* window : Windows<CDCCWnd>())
        window->DestroyWindow();
    CString error;
    // Starting succeeds even though nobody listens: the connection is made later, and its failure
    // reaches the window's status, not the error text.
    ASSERT_TRUE(g_dccControl->StartReceive(FileOffer("refused.bin", 10, closed), 0, CDCCControl::Existing::NewFile,
                                           FALSE, error));
    CDCCWnd* window = OnlyWindow<CDCCWnd>();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return window->IsFinished(); }));
    EXPECT_EQ(window->GetStatus(), "Connection attempt failed");
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(DCCReceiveTest, ClosingTheWindowEndsTheTransferAndKeepsWhatArrived)
{
    DccSenderPeer::Script script{1000000};
    script.stopAt = 40000;
    // The sender keeps the connection open after 40000 bytes, so nothing but the closing of the
    // window can end it. Transfer is not used here, as it would wait for an outcome that does not
    // come.
    script.after = DccSenderPeer::After::Stall;
    DccSenderPeer sender(script);
    CString error;
    ASSERT_TRUE(g_dccControl->StartReceive(FileOffer("stopped.bin", 1000000, sender.Port()), 0,
                                           CDCCControl::Existing::NewFile, FALSE, error));
    CDCCWnd* window = OnlyWindow<CDCCWnd>();
    ASSERT_NE(window, nullptr);
    // Closing waits until all 40000 bytes are counted, which makes the expected content exact.
    ASSERT_TRUE(PumpUntil([&] { return window->GetDone() == 40000; }));
    window->SendMessage(WM_CLOSE);
    ASSERT_TRUE(PumpUntil([&] { return sender.ClosedByClient(); }));
    EXPECT_EQ(Downloaded("stopped.bin"), DccSenderPeer::Bytes(0, 40000));
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(DCCReceiveTest, EveryEndLetsGoOfTheFileAndTheConnection)
{
    // The sender lives inside the lambda, so its own descriptors are closed before any count is
    // taken.
    const auto run = [&](const DccSenderPeer::Script& script, const char* name) {
        DccSenderPeer sender(script);
        CDCCWnd* window = Transfer(sender, name, script.size);
        if (window)
            window->SendMessage(WM_CLOSE);
        PumpPending();
    };
    // The first transfer may open what the process keeps for all that follow.
    run({1000}, "first.bin");
    DCCRelease::DeleteAll();
    // Counted after one full transfer and its release: descriptors that stay open for the whole
    // process are then part of the baseline and do not look like leaks.
    const int before = OpenDescriptors();

    DccSenderPeer::Script closesEarly{400000};
    closesEarly.stopAt = 150000;
    closesEarly.after = DccSenderPeer::After::Close;
    struct Case {
        const char* what;
        DccSenderPeer::Script script;
        bool diskFull;
    };
    const Case cases[] = {
        {"completed", {3 * 1024 * 1024 + 5}, false},
        {"more than offered", {100000, 0, 70000}, false},
        {"closed early", closesEarly, false},
        {"the disk full", {1000000}, true},
    };
    for (const Case& c : cases) {
        // Adds the case's name to any failure inside the loop.
        SCOPED_TRACE(c.what);
        {
            // Ends with this block, before the descriptors are counted, and stays empty for the
            // cases without a full disk.
            std::optional<FileSizeLimit> limit;
            if (c.diskFull)
                limit.emplace(65536);
            // A name for each case, as Transfer asks for a new file and one with content from an
            // earlier case would be refused.
            run(c.script, (std::string(c.what) + ".bin").c_str());
        }
        // Ended transfers wait for their release; once released they hold nothing open.
        DCCRelease::DeleteAll();
        EXPECT_EQ(DCCRelease::Pending(), 0);
        EXPECT_EQ(OpenDescriptors(), before);
    }
}

}  // namespace
