/*
 * Checks how CFileException turns system error numbers into causes, words a message for each cause
 * and travels as a thrown pointer. The mapping is tested through its static function alone, the
 * messages through exceptions built directly from a cause. The last test follows the whole life of
 * an exception: made with new, caught as CException, read and deleted.
 */
#include "base/FileException.h"
#include "base/LastError.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

TEST(FileException, ErrorNumbersMapToCauses)
{
    // Several errors may share a cause: a missing path and an overlong name both give badPath, and
    // an existing file counts as accessDenied.
    struct Case { DWORD error; int cause; } cases[] = {
        {ERROR_SUCCESS, CFileException::none},
        {ERROR_FILE_NOT_FOUND, CFileException::fileNotFound},
        {ERROR_PATH_NOT_FOUND, CFileException::badPath},
        {ERROR_FILENAME_EXCED_RANGE, CFileException::badPath},
        {ERROR_TOO_MANY_OPEN_FILES, CFileException::tooManyOpenFiles},
        {ERROR_ACCESS_DENIED, CFileException::accessDenied},
        {ERROR_ALREADY_EXISTS, CFileException::accessDenied},
        {ERROR_INVALID_HANDLE, CFileException::invalidFile},
        {ERROR_NEGATIVE_SEEK, CFileException::badSeek},
        {ERROR_IO_DEVICE, CFileException::hardIO},
        {ERROR_SHARING_VIOLATION, CFileException::sharingViolation},
        {ERROR_DISK_FULL, CFileException::diskFull},
        {ERROR_HANDLE_EOF, CFileException::endOfFile},
        {ERROR_GEN_FAILURE, CFileException::generic},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CFileException::OsErrorToCause(LONG(c.error)), c.cause) << c.error;
}

TEST(FileException, EveryCauseHasItsOwnMessageNamingTheFile)
{
    std::set<std::string> seen;
    // Walks the causes as consecutive numbers, so it relies on none being 0 and endOfFile being
    // the last.
    for (int cause = CFileException::none; cause <= CFileException::endOfFile; ++cause) {
        const CFileException e(cause, -1, "logs\\#chan.log");
        const CString text = e.GetErrorMessage();
        EXPECT_NE(text.Find("logs\\#chan.log"), -1) << cause << ": " << text.c_str();
        seen.insert(text.str());
    }
    // The set drops duplicates, so two causes with the same wording would leave it short.
    EXPECT_EQ(seen.size(), std::size_t(CFileException::endOfFile + 1));

    const CFileException unnamed(CFileException::diskFull);
    EXPECT_FALSE(unnamed.GetErrorMessage().IsEmpty());
}

TEST(FileException, ThrownByPointerAndDeletedByTheCatcher)
{
    try {
        throw new CFileException(CFileException::endOfFile, LONG(ERROR_HANDLE_EOF), "x.bin");
    } catch (CException* e) {  // caught as the base, as handlers do
        char buffer[256];
        // Starts at a value other than 0 to show that the call really writes the help context.
        UINT help = 99;
        EXPECT_TRUE(e->GetErrorMessage(buffer, sizeof buffer, &help));
        EXPECT_EQ(help, 0u);
        EXPECT_NE(std::string(buffer).find("x.bin"), std::string::npos);
        EXPECT_FALSE(e->GetErrorMessage(nullptr, 0));
        // The exception came from new, so the catcher has to release it, after the last use of e.
        e->Delete();
    }
}
