/*
 * Checks the error store that stands in for the platform's last-error calls: a number kept for
 * each thread, its translation from errno, and the text made from it. SetLastErrorFromErrno and
 * SetLastErrorWithDetail leave a detail beside the number, and GetErrorText adds it in brackets
 * only when asked about that same number. Numbers with no built-in text go to functions added
 * through RegisterErrorTexts.
 */
#include "base/LastError.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <thread>

TEST(LastError, IsKeptPerThread)
{
    SetLastError(ERROR_ACCESS_DENIED);
    // Starts at a value other than ERROR_SUCCESS, so the check below fails unless the new thread
    // really read its own, still unset, number.
    DWORD seen = 1;
    std::thread other([&] {
        seen = GetLastError();
        SetLastError(ERROR_FILE_NOT_FOUND);
    });
    other.join();
    EXPECT_EQ(seen, ERROR_SUCCESS);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
}

TEST(LastError, ErrnoValuesBecomeErrorNumbers)
{
    struct Case { int e; DWORD want; } cases[] = {
        {0, ERROR_SUCCESS},           {ENOENT, ERROR_FILE_NOT_FOUND}, {ENOTDIR, ERROR_PATH_NOT_FOUND},
        {EACCES, ERROR_ACCESS_DENIED}, {EPERM, ERROR_ACCESS_DENIED},  {EISDIR, ERROR_ACCESS_DENIED},
        {EMFILE, ERROR_TOO_MANY_OPEN_FILES}, {EBADF, ERROR_INVALID_HANDLE}, {EEXIST, ERROR_ALREADY_EXISTS},
        {ENOSPC, ERROR_DISK_FULL},    {ENAMETOOLONG, ERROR_FILENAME_EXCED_RANGE}, {ENOTEMPTY, ERROR_DIR_NOT_EMPTY},
        {ENOEXEC, ERROR_BAD_EXE_FORMAT}, {EIO, ERROR_IO_DEVICE},       {EDOM, ERROR_GEN_FAILURE},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ErrnoToError(c.e), c.want) << "errno " << c.e;
}

TEST(LastError, TextsNameTheErrorAndCarryTheCallersDetail)
{
    EXPECT_EQ(GetErrorText(ERROR_FILE_NOT_FOUND), "The file could not be found.");
    EXPECT_EQ(GetErrorText(99999), "Unknown error 99999.");

    // An errno without an equivalent keeps the system's text as the detail...
    SetLastErrorFromErrno(EDOM);
    EXPECT_EQ(GetLastError(), ERROR_GEN_FAILURE);
    const CString text = GetErrorText(GetLastError());
    EXPECT_NE(text.Find("The operation failed. ("), -1) << text.c_str();
    // The fixed part with both brackets is 24 characters, so a length above 25 proves that the
    // system's text stands between them.
    EXPECT_GT(text.GetLength(), 25);

    // ...shown only for that error, and forgotten by the next SetLastError.
    SetLastErrorWithDetail(ERROR_MOD_NOT_FOUND, "libx.so: cannot open");
    EXPECT_EQ(GetErrorText(ERROR_MOD_NOT_FOUND), "The library could not be loaded. (libx.so: cannot open)");
    EXPECT_EQ(GetErrorText(ERROR_FILE_NOT_FOUND), "The file could not be found.");
    SetLastError(ERROR_MOD_NOT_FOUND);
    EXPECT_EQ(GetErrorText(ERROR_MOD_NOT_FOUND), "The library could not be loaded.");
}

namespace {

// Null means the number is not this function's own, so 10060 still ends as an unknown error.
const char* SocketTexts(DWORD code)
{
    return code == 10061 ? "The connection was refused." : nullptr;
}

}  // namespace

TEST(LastError, OtherPartsAddTextsForTheirOwnNumbers)
{
    RegisterErrorTexts(SocketTexts);
    // Adding the same function twice must leave the lookups below unchanged.
    RegisterErrorTexts(SocketTexts);
    EXPECT_EQ(GetErrorText(10061), "The connection was refused.");
    EXPECT_EQ(GetErrorText(10060), "Unknown error 10060.");
    EXPECT_EQ(GetErrorText(ERROR_ACCESS_DENIED), "Access was denied.");
}
