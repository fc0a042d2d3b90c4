/*
 * Checks loading shared libraries by client-style names, looking up exports, counting loads, and
 * finding a module's path or handle. The platform library that the test itself links serves as a
 * known file: dladdr gives its path and an exported name, which are then fed back through
 * LoadLibrary and GetProcAddress. Failures are read through GetLastError and GetErrorText straight
 * after the call, before another call can replace them.
 */
#include "base/LastError.h"
#include "base/Library.h"
#include "base/Path.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

namespace {

// Where the platform library this test links lives, and the exported name of one of its functions.
Dl_info PlatformLibrary()
{
    // Zeroed first, so that a failed dladdr leaves null names for the callers' assertions to
    // catch.
    Dl_info info{};
    dladdr(reinterpret_cast<void*>(&MapPath), &info);
    return info;
}

}  // namespace

TEST(Library, LoadsThroughThePathMappingAndFindsExports)
{
    const Dl_info info = PlatformLibrary();
    ASSERT_NE(info.dli_fname, nullptr);
    ASSERT_NE(info.dli_sname, nullptr);
    std::string path = info.dli_fname;

    HMODULE direct = LoadLibrary(path.c_str());
    ASSERT_NE(direct, nullptr) << GetErrorText(GetLastError()).c_str();

    // The same file named the client's way: backslashes and another case for the file name.
    const std::size_t slash = path.rfind('/');
    // Only the last part changes case: /lib/libx.so would become \lib\LIBX.SO.
    std::string name = path.substr(slash + 1);
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    std::string client = path.substr(0, slash + 1) + name;
    std::replace(client.begin(), client.end(), '/', '\\');
    HMODULE mapped = LoadLibrary(client.c_str());
    EXPECT_EQ(mapped, direct);  // one library, one handle

    // dli_sname is the name as the symbol table spells it, so it can be looked up unchanged.
    FARPROC found = GetProcAddress(mapped, info.dli_sname);
    EXPECT_EQ(reinterpret_cast<void*>(found), reinterpret_cast<void*>(&MapPath));

    char file[4096];
    // The result counts the characters without the closing null.
    EXPECT_EQ(GetModuleFileName(direct, file, sizeof file), DWORD(path.size()));
    EXPECT_EQ(std::string(file), path);

    EXPECT_TRUE(FreeLibrary(mapped));
    EXPECT_TRUE(FreeLibrary(direct));  // each load needs its free
    // The two loads above were counted on one handle. Two frees use them up, and from then on the
    // handle is refused by FreeLibrary and GetProcAddress alike.
    EXPECT_FALSE(FreeLibrary(direct));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_EQ(GetProcAddress(direct, info.dli_sname), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST(Library, BareNamesAreSearchedWhereTheSystemKeepsLibraries)
{
    HMODULE zlib = LoadLibrary("libz.so.1");
    ASSERT_NE(zlib, nullptr) << GetErrorText(GetLastError()).c_str();
    auto version = reinterpret_cast<const char* (*)()>(GetProcAddress(zlib, "zlibVersion"));
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version()[0], '1');

    EXPECT_EQ(GetProcAddress(zlib, "NoSuchExport"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);
    EXPECT_NE(GetErrorText(GetLastError()).Find("NoSuchExport"), -1);
    EXPECT_TRUE(FreeLibrary(zlib));
}

TEST(Library, FailuresGiveNullAndTheLoadersReason)
{
    TempDir dir;
    dir.MakeCurrent();
    dir.Write("Plugins/NotALibrary.so", "just text");

    // The reason names Plugins with the capital it has on disk: the part of the path that exists
    // is mapped to its real case even though the file itself is missing.
    EXPECT_EQ(LoadLibrary("plugins\\missing.so"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
    const CString why = GetErrorText(GetLastError());
    EXPECT_NE(why.Find("Plugins/missing.so"), -1) << why.c_str();

    // The file is found in spite of its case and then refused for its content, hence a different
    // error from the missing one.
    EXPECT_EQ(LoadLibrary("PLUGINS\\notalibrary.so"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_BAD_EXE_FORMAT);

    EXPECT_EQ(LoadLibrary(""), nullptr);
    EXPECT_EQ(LoadLibrary(nullptr), nullptr);
    EXPECT_FALSE(FreeLibrary(nullptr));
}

TEST(Library, ModuleFileNameOfTheProgramAndItsTruncation)
{
    char exe[4096];
    const ssize_t length = readlink("/proc/self/exe", exe, sizeof exe);
    ASSERT_GT(length, 0);
    // readlink adds no closing null, so the string is built from the returned length.
    const std::string want(exe, std::size_t(length));

    char buffer[4096];
    EXPECT_EQ(GetModuleFileName(nullptr, buffer, sizeof buffer), DWORD(want.size()));
    EXPECT_EQ(std::string(buffer), want);

    char small[8];
    // A path that does not fit is cut to 7 characters and a null, and the result is the full
    // buffer size, 8, instead of a length.
    EXPECT_EQ(GetModuleFileName(nullptr, small, sizeof small), DWORD(sizeof small));
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(std::string(small), want.substr(0, 7));
}

TEST(Library, ALibraryFindsItsOwnHandleFromAnAddressInIt)
{
    constexpr DWORD flags = GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT;
    const Dl_info info = PlatformLibrary();
    ASSERT_NE(info.dli_fname, nullptr);
    HMODULE found = nullptr;
    // With the FROM_ADDRESS flag the name parameter carries an address, not text.
    const auto inside = reinterpret_cast<LPCTSTR>(&MapPath);
    // Not loaded through LoadLibrary: no handle to give.
    EXPECT_FALSE(GetModuleHandleEx(flags, inside, &found));
    EXPECT_EQ(found, nullptr);

    HMODULE loaded = LoadLibrary(info.dli_fname);
    ASSERT_NE(loaded, nullptr);
    ASSERT_TRUE(GetModuleHandleEx(flags, inside, &found));
    EXPECT_EQ(found, loaded);
    int onTheStack = 0;
    EXPECT_FALSE(GetModuleHandleEx(flags, reinterpret_cast<LPCTSTR>(&onTheStack), &found));
    EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
    // Without the UNCHANGED_REFCOUNT flag the call is refused, even though the library is loaded.
    EXPECT_FALSE(GetModuleHandleEx(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, inside, &found));
    // The count was left alone: one free releases it.
    EXPECT_TRUE(FreeLibrary(loaded));
    // The code is still mapped, because the test links it, but the lookup knows only libraries
    // held through LoadLibrary.
    EXPECT_FALSE(GetModuleHandleEx(flags, inside, &found));
}
