#include "base/LastError.h"
#include "base/Library.h"
#include "base/Resource.h"
#include "base/String.h"
#include "ui/DialogTemplate.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>

// The program embeds (tests/CMakeLists.txt): WAVE 5123 (tone.wav, 444 bytes), PlumBitmap
// "Checker" (checker.bmp, 1142 bytes), ICON 189 (dot.ico, 1150 bytes); it declares strings
// 104 and 0xE000 and dialog 161. The plug-in embeds WAVE 5123 (plugin-tone.wav, 1244 bytes)
// and PlumBitmap "PluginOnly", and declares string 7 and dialog 300.

namespace {

std::string Bytes(HMODULE module, LPCTSTR name, LPCTSTR type)
{
    HRSRC found = FindResource(module, name, type);
    if (!found) return "";
    const char* data = static_cast<const char*>(LockResource(LoadResource(module, found)));
    return std::string(data, SizeofResource(module, found));
}

struct Lookup {
    LPCTSTR name;
    LPCTSTR type;
    DWORD size;        // 0: not found
    std::string_view magic;  // the first bytes
    DWORD error;              // when not found
};

}  // namespace

TEST(Resource, FindsByIdOrByNameWithoutRegardToCase)
{
    const Lookup cases[] = {
        {MAKEINTRESOURCE(5123), "WAVE", 444, "RIFF", 0},
        {MAKEINTRESOURCE(5123), "wave", 444, "RIFF", 0},
        {"Checker", "PlumBitmap", 1142, "BM", 0},
        {"CHECKER", "plumbitmap", 1142, "BM", 0},
        {MAKEINTRESOURCE(189), RT_ICON, 1150, std::string_view("\0\0\1\0", 4), 0},
        // A text never stands for an id, and a standard type is no word.
        {"5123", "WAVE", 0, "", ERROR_RESOURCE_NAME_NOT_FOUND},
        {MAKEINTRESOURCE(189), "ICON", 0, "", ERROR_RESOURCE_TYPE_NOT_FOUND},
        {"Checker", "WAVE", 0, "", ERROR_RESOURCE_NAME_NOT_FOUND},
        {"Checkers", "PlumBitmap", 0, "", ERROR_RESOURCE_NAME_NOT_FOUND},
        {MAKEINTRESOURCE(5124), "WAVE", 0, "", ERROR_RESOURCE_NAME_NOT_FOUND},
        {"Checker", "PlumPalette", 0, "", ERROR_RESOURCE_TYPE_NOT_FOUND},
    };
    for (const Lookup& c : cases) {
        const std::string label = (IS_INTRESOURCE(c.name) ? "#" + std::to_string(uintptr_t(c.name)) : c.name) +
                                  std::string(" / ") +
                                  (IS_INTRESOURCE(c.type) ? "#" + std::to_string(uintptr_t(c.type)) : c.type);
        SCOPED_TRACE(label);
        SetLastError(0);
        HRSRC found = FindResource(nullptr, c.name, c.type);
        if (!c.size) {
            EXPECT_EQ(found, nullptr);
            EXPECT_EQ(GetLastError(), c.error);
            continue;
        }
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(SizeofResource(nullptr, found), c.size);
        const std::string data = Bytes(nullptr, c.name, c.type);
        EXPECT_EQ(data.substr(0, c.magic.size()), c.magic);
    }
    // The embedded file is byte for byte the one in the source tree: the bitmap's header fields.
    const std::string bitmap = Bytes(nullptr, "Checker", "PlumBitmap");
    ASSERT_EQ(bitmap.size(), 1142u);
    EXPECT_EQ(bitmap.substr(0, 2), "BM");
    EXPECT_EQ(std::memcmp(bitmap.data() + 18, "\x08\0\0\0\x08\0\0\0", 8), 0);
    EXPECT_EQ(std::string(bitmap.data() + 54, 4), std::string("\x40\x80\x20\0", 4));
}

TEST(Resource, StringTableThroughLoadString)
{
    CString text;
    EXPECT_TRUE(text.LoadString(104));
    EXPECT_EQ(text, "Windows sockets initialization failed.");
    EXPECT_TRUE(text.LoadString(0xE000));
    EXPECT_EQ(text, "Kestrin");
    // A message loaded to show with the last error leaves that error alone.
    SetLastError(ERROR_ACCESS_DENIED);
    EXPECT_FALSE(text.LoadString(105));
    EXPECT_EQ(text, "");
    EXPECT_TRUE(text.LoadString(104));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    // The plug-in's string is its own, never the program's, even while it is loaded.
    HMODULE plugin = LoadLibrary(RESOURCE_TEST_PLUGIN);
    ASSERT_NE(plugin, nullptr) << GetErrorText(GetLastError()).c_str();
    EXPECT_FALSE(text.LoadString(7));
    EXPECT_EQ(Bytes(plugin, MAKEINTRESOURCE(7), RT_STRING), "A string of the plug-in");
    EXPECT_TRUE(FreeLibrary(plugin));
}

TEST(Resource, DialogTemplates)
{
    const DialogTemplate* connect = FindDialogTemplate(nullptr, MAKEINTRESOURCE(161));
    ASSERT_NE(connect, nullptr);
    EXPECT_STREQ(connect->caption, "Connect");
    EXPECT_EQ(connect->cx, 170);
    ASSERT_EQ(connect->items.size(), 3u);
    EXPECT_STREQ(connect->items[0].windowClass, "COMBOBOX");
    EXPECT_EQ(connect->items[1].id, 1u);
    EXPECT_STREQ(connect->items[2].text, "Cancel");
    EXPECT_EQ(FindDialogTemplate(nullptr, MAKEINTRESOURCE(300)), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
    // The string table is no dialog.
    EXPECT_EQ(FindDialogTemplate(nullptr, MAKEINTRESOURCE(104)), nullptr);
}

TEST(Resource, APlugInHasItsOwnTableUntilItIsUnloaded)
{
    HMODULE plugin = LoadLibrary(RESOURCE_TEST_PLUGIN);
    ASSERT_NE(plugin, nullptr) << GetErrorText(GetLastError()).c_str();

    // The same name in both: each module finds its own.
    HRSRC own = FindResource(plugin, MAKEINTRESOURCE(5123), "WAVE");
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(SizeofResource(plugin, own), 1244u);
    EXPECT_EQ(Bytes(plugin, MAKEINTRESOURCE(5123), "WAVE").substr(0, 4), "RIFF");
    EXPECT_EQ(SizeofResource(nullptr, FindResource(nullptr, MAKEINTRESOURCE(5123), "WAVE")), 444u);

    // Each table holds only its module's resources.
    EXPECT_NE(FindResource(plugin, "pluginonly", "PlumBitmap"), nullptr);
    EXPECT_EQ(FindResource(nullptr, "PluginOnly", "PlumBitmap"), nullptr);
    EXPECT_EQ(FindResource(plugin, "Checker", "PlumBitmap"), nullptr);
    const DialogTemplate* about = FindDialogTemplate(plugin, MAKEINTRESOURCE(300));
    ASSERT_NE(about, nullptr);
    EXPECT_STREQ(about->caption, "About the plug-in");

    EXPECT_TRUE(FreeLibrary(plugin));
    // Unloaded: its handle and its resources are gone, never read.
    EXPECT_EQ(FindResource(plugin, MAKEINTRESOURCE(5123), "WAVE"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_EQ(LoadResource(plugin, own), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_EQ(SizeofResource(plugin, own), 0u);
}

TEST(Resource, MadeUpHandlesAreRefused)
{
    int notAnEntry = 0;
    HRSRC madeUp = reinterpret_cast<HRSRC>(&notAnEntry);
    EXPECT_EQ(LoadResource(nullptr, madeUp), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_EQ(SizeofResource(nullptr, madeUp), 0u);
    EXPECT_EQ(LoadResource(nullptr, nullptr), nullptr);
    EXPECT_EQ(FindResource(nullptr, nullptr, "WAVE"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}
