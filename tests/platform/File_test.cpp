/*
 * Checks CFile against real files: opening, reading and writing, seeking, status, renaming and
 * removal, with client paths resolved regardless of case. Errors arrive in two ways: Open returns
 * FALSE and fills the exception passed to it, while the constructor and the other operations throw
 * a CFileException pointer. Thrown catches that pointer and takes ownership of it, so a test can
 * look at the cause and file name. File contents are compared through TempDir, which reads the
 * disk independently of CFile.
 */
#include "base/File.h"
#include "base/LastError.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <unistd.h>
#include <string>

namespace {

class FileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each digit equals its own offset, so a wrong position or length shows directly in the
        // text read back.
        dir.Write("Logs/Chan.txt", "0123456789");
        dir.MakeCurrent();
    }
    TempDir dir;
};

// Runs a call that must throw a CFileException* and returns it (owned).
template <typename F>
std::unique_ptr<CFileException, void (*)(CFileException*)> Thrown(F call)
{
    // Stays null when the call does not throw, which is what the ASSERT_TRUE on the result detects
    // in the tests.
    CFileException* caught = nullptr;
    try {
        call();
    } catch (CFileException* e) {
        caught = e;
    }
    // MFC exceptions thrown by pointer are released with their own Delete method, so the default
    // deleter would be wrong here.
    return {caught, [](CFileException* e) { if (e) e->Delete(); }};
}

}  // namespace

TEST_F(FileTest, OpenFailuresFillTheExceptionAndTheLastError)
{
    dir.MakeFolder("Folder");
    // Each row pairs the portable cause with the Win32 code expected for it. The folder row
    // matters because POSIX lets a directory be opened for reading, so the refusal has to be made
    // explicitly.
    struct Case { const char* path; UINT flags; int cause; DWORD error; } cases[] = {
        {"logs\\missing.txt", CFile::modeRead, CFileException::fileNotFound, ERROR_FILE_NOT_FOUND},
        {"nowhere\\x.txt", CFile::modeRead, CFileException::badPath, ERROR_PATH_NOT_FOUND},
        {"nowhere\\x.txt", CFile::modeCreate | CFile::modeWrite, CFileException::badPath, ERROR_PATH_NOT_FOUND},
        {"folder", CFile::modeRead, CFileException::accessDenied, ERROR_ACCESS_DENIED},
        {"", CFile::modeRead, CFileException::fileNotFound, ERROR_FILE_NOT_FOUND},
    };
    for (const auto& c : cases) {
        // A new file and a new exception for each row keep one failure from passing for the next.
        CFile file;
        CFileException error;
        EXPECT_FALSE(file.Open(c.path, c.flags, &error)) << c.path;
        EXPECT_EQ(error.m_cause, c.cause) << c.path;
        EXPECT_EQ(error.m_lOsError, LONG(c.error)) << c.path;
        EXPECT_EQ(GetLastError(), c.error) << c.path;
        // The exception keeps the path as the client wrote it, not the resolved one.
        EXPECT_EQ(error.m_strFileName, c.path);
        EXPECT_EQ(file.m_hFile, CFile::hFileNull);
    }
    // modeCreate makes a file but never the folder that should hold it.
    EXPECT_FALSE(dir.Exists("Nowhere"));
}

TEST_F(FileTest, ConstructorThrowsWithTheFileNameInTheMessage)
{
    auto e = Thrown([] { CFile file("logs\\missing.txt", CFile::modeRead | CFile::shareDenyWrite); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->m_cause, CFileException::fileNotFound);
    EXPECT_NE(e->GetErrorMessage().Find("logs\\missing.txt"), -1) << e->GetErrorMessage().c_str();

    // Ten bytes leave room for nine characters and the terminating null, hence Left(9) below.
    char small[10];
    EXPECT_TRUE(e->GetErrorMessage(small, sizeof small));
    EXPECT_EQ(std::string(small), e->GetErrorMessage().Left(9).c_str());
}

TEST_F(FileTest, ExistingComponentsAreFoundWithoutRegardToCaseAndNewFilesKeepTheirNames)
{
    CFile existing("LOGS\\chan.TXT", CFile::modeRead);
    char buffer[16] = {};
    EXPECT_EQ(existing.Read(buffer, 4), 4u);
    EXPECT_EQ(std::string(buffer), "0123");
    // The name getters repeat the spelling used to open the file, not the Chan.txt on disk.
    EXPECT_EQ(existing.GetFileName(), "chan.TXT");
    EXPECT_EQ(existing.GetFileTitle(), "chan");
    EXPECT_EQ(existing.GetFilePath(), "LOGS\\chan.TXT");

    CFile created("logs\\NewFile.Log", CFile::modeCreate | CFile::modeWrite);
    created.Write("x", 1);
    // Closing comes first so that the data is on disk under its name when TempDir reads it.
    created.Close();
    EXPECT_EQ(dir.Read("Logs/NewFile.Log"), "x");
}

TEST_F(FileTest, CreateTruncatesUnlessNoTruncate)
{
    {
        // With modeNoTruncate the ten existing bytes survive, so writing two more at the end gives
        // twelve.
        CFile file("logs\\chan.txt", CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite);
        EXPECT_EQ(file.GetLength(), 10u);
        EXPECT_EQ(file.SeekToEnd(), 10u);
        file.Write("AB", 2);
    }
    EXPECT_EQ(dir.Read("Logs/Chan.txt"), "0123456789AB");
    {
        // Without modeNoTruncate the file is emptied by the open itself, before anything is
        // written.
        CFile file("logs\\chan.txt", CFile::modeCreate | CFile::modeWrite | CFile::shareDenyWrite);
        EXPECT_EQ(file.GetLength(), 0u);
    }
    EXPECT_EQ(dir.Read("Logs/Chan.txt"), "");
}

TEST_F(FileTest, CreateNewNeverOpensAFileThatIsThereAndNoSymlinkRefusesLinks)
{
    ASSERT_EQ(symlink((dir / "Logs/Chan.txt").c_str(), (dir / "Logs/Link.txt").c_str()), 0);
    // Gone.txt is never created, so this link points to nothing.
    ASSERT_EQ(symlink((dir / "Logs/Gone.txt").c_str(), (dir / "Logs/Dangling.txt").c_str()), 0);
    const UINT createNew = CFile::modeCreate | CFile::modeCreateNew | CFile::modeWrite;
    const UINT noLink = CFile::modeWrite | CFile::modeNoSymlink;
    struct Case { const char* path; UINT flags; bool opens; } cases[] = {
        {"logs\\fresh.bin", createNew, true},
        {"logs\\chan.txt", createNew, false},
        {"logs\\link.txt", createNew, false},
        // A link to nothing would otherwise create the file it points to.
        {"logs\\dangling.txt", createNew, false},
        {"logs\\dangling.txt", createNew | CFile::modeNoSymlink, false},
        {"logs\\chan.txt", noLink, true},
        {"logs\\link.txt", noLink, false},
        {"logs\\link.txt", noLink | CFile::modeCreate, false},
    };
    for (const auto& c : cases) {
        CFile file;
        EXPECT_EQ(bool(file.Open(c.path, c.flags)), c.opens) << c.path << " " << c.flags;
        // Each file that does open gets the same three bytes, so the contents checked below tell
        // which opens went through and whether they truncated.
        if (file.m_hFile != CFile::hFileNull)
            file.Write("new", 3);
    }
    // Only the plain noLink row wrote here, putting new over 012. Had the last row followed its
    // link, modeCreate would have cut the file down to new alone.
    EXPECT_EQ(dir.Read("Logs/Chan.txt"), "new3456789");
    EXPECT_EQ(dir.Read("Logs/fresh.bin"), "new");
    EXPECT_FALSE(dir.Exists("Logs/Gone.txt"));
}

TEST_F(FileTest, ReadWriteSeekAndLengthWorkOnBinaryData)
{
    std::string bytes;
    // Covers all byte values, including null, carriage return and line feed, so any text
    // translation would change the length or the contents.
    for (int i = 0; i < 256; ++i) bytes += char(i);
    CFile file("data.bin", CFile::modeCreate | CFile::modeReadWrite | CFile::typeBinary);
    file.Write(bytes.data(), UINT(bytes.size()));
    EXPECT_EQ(file.GetPosition(), 256u);
    EXPECT_EQ(file.GetLength(), 256u);

    // The position is 256 after the write, and 256 - 6 = 250.
    EXPECT_EQ(file.Seek(-6, CFile::current), 250u);
    char tail[16];
    EXPECT_EQ(file.Read(tail, sizeof tail), 6u);  // short at the end
    EXPECT_EQ(std::string(tail, 6), bytes.substr(250));
    // Reading at the end returns 0 and does not throw.
    EXPECT_EQ(file.Read(tail, sizeof tail), 0u);

    file.SeekToBegin();
    std::string back(256, '\0');
    EXPECT_EQ(file.Read(back.data(), 256), 256u);
    EXPECT_EQ(back, bytes);

    file.SetLength(10);
    EXPECT_EQ(file.GetLength(), 10u);
    file.Flush();
}

TEST_F(FileTest, SizesAndPositionsAreSixtyFourBit)
{
    // Needs more than 32 bits; a value cut to 32 bits would come out as 10.
    const ULONGLONG far = (ULONGLONG(1) << 32) + 10;
    CFile file("big.bin", CFile::modeCreate | CFile::modeReadWrite);
    // Seeking past the end is allowed and does not by itself lengthen the file. The one byte
    // written there makes the length far + 1.
    EXPECT_EQ(file.Seek(LONGLONG(far), CFile::begin), far);
    file.Write("z", 1);
    EXPECT_EQ(file.GetLength(), far + 1);
    EXPECT_EQ(file.GetPosition(), far + 1);
    file.SetLength(far + 100);
    EXPECT_EQ(file.GetLength(), far + 100);
    CFileStatus status;
    EXPECT_TRUE(CFile::GetStatus("BIG.BIN", status));
    EXPECT_EQ(status.m_size, far + 100);
}

TEST_F(FileTest, MisuseThrowsAndLeavesTheFileUsable)
{
    CFile file("logs\\chan.txt", CFile::modeRead);
    // The refused seek must leave the position where it was, which is checked right after.
    auto badSeek = Thrown([&] { file.Seek(-1, CFile::begin); });
    ASSERT_TRUE(badSeek);
    EXPECT_EQ(badSeek->m_cause, CFileException::badSeek);
    EXPECT_EQ(file.GetPosition(), 0u);

    auto readOnly = Thrown([&] { file.Write("x", 1); });
    ASSERT_TRUE(readOnly);
    EXPECT_EQ(readOnly->m_cause, CFileException::accessDenied);
    EXPECT_EQ(readOnly->m_strFileName, "logs\\chan.txt");
    EXPECT_EQ(dir.Read("Logs/Chan.txt"), "0123456789");

    file.Close();
    file.Close();  // closing twice is harmless
    char c;
    // Reading a closed file throws invalidFile, so it cannot be mistaken for the 0 returned at the
    // end of a file.
    auto closed = Thrown([&] { file.Read(&c, 1); });
    ASSERT_TRUE(closed);
    EXPECT_EQ(closed->m_cause, CFileException::invalidFile);
}

TEST_F(FileTest, StatusReportsSizeKindAndFullPath)
{
    CFileStatus status;
    ASSERT_TRUE(CFile::GetStatus("logs\\CHAN.TXT", status));
    EXPECT_EQ(status.m_size, 10u);
    EXPECT_EQ(status.m_attribute & CFile::directory, 0);
    // Unlike GetFilePath on an open file, the status gives the absolute path with the spelling
    // found on disk.
    EXPECT_EQ(status.m_szFullName, (dir / "Logs/Chan.txt").c_str());
    EXPECT_GT(status.m_mtime.GetTime(), 0);

    EXPECT_EQ(status.m_attribute & CFile::system, 0);
    ASSERT_TRUE(CFile::GetStatus("LOGS", status));
    EXPECT_NE(status.m_attribute & CFile::directory, 0);
    EXPECT_EQ(status.m_attribute & CFile::system, 0);
    EXPECT_FALSE(CFile::GetStatus("logs\\none.txt", status));
    // A device holds no data of its own.
    ASSERT_TRUE(CFile::GetStatus("/dev/null", status));
    // The system bit separates devices from ordinary files and folders, which leave it clear
    // above.
    EXPECT_NE(status.m_attribute & CFile::system, 0);
    EXPECT_EQ(status.m_attribute & CFile::directory, 0);

    // The member form reports on the open file itself and needs no path.
    CFile file("logs\\chan.txt", CFile::modeRead);
    ASSERT_TRUE(file.GetStatus(status));
    EXPECT_EQ(status.m_size, 10u);
}

TEST_F(FileTest, RemoveAndRenameThrowAndLoseNothing)
{
    dir.Write("Logs/Other.txt", "other");
    CFile::Rename("logs\\chan.txt", "logs\\Renamed.txt");
    EXPECT_EQ(dir.Read("Logs/Renamed.txt"), "0123456789");

    auto exists = Thrown([] { CFile::Rename("logs\\renamed.txt", "logs\\other.txt"); });
    ASSERT_TRUE(exists);
    // An existing target surfaces as accessDenied here, although MoveFile reports
    // ERROR_ALREADY_EXISTS. As there, both files must survive.
    EXPECT_EQ(exists->m_cause, CFileException::accessDenied);
    EXPECT_EQ(dir.Read("Logs/Renamed.txt"), "0123456789");
    EXPECT_EQ(dir.Read("Logs/Other.txt"), "other");

    CFile::Remove("LOGS\\RENAMED.TXT");
    EXPECT_FALSE(dir.Exists("Logs/Renamed.txt"));
    auto missing = Thrown([] { CFile::Remove("logs\\renamed.txt"); });
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->m_cause, CFileException::fileNotFound);
    EXPECT_EQ(missing->m_strFileName, "logs\\renamed.txt");
}
