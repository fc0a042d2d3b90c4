// The clipboard's text round trip, its opening rules, and the global blocks it works with.
#include "Framework.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

namespace {

// Returns an unlocked, moveable block holding the text and its terminator. The caller owns it
// until SetClipboardData accepts it.
HGLOBAL Block(const char* text)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, std::strlen(text) + 1);
    std::memcpy(GlobalLock(block), text, std::strlen(text) + 1);
    GlobalUnlock(block);
    return block;
}

// Opens and closes the clipboard itself, so a test must have closed its own session before calling
// this. The text is copied into a std::string while the block is still locked, because the handle
// stays the clipboard's and is not freed here.
std::string Read()
{
    EXPECT_TRUE(OpenClipboard(nullptr));
    HANDLE data = GetClipboardData(CF_TEXT);
    std::string text = data ? static_cast<const char*>(GlobalLock(data)) : "(none)";
    if (data)
        GlobalUnlock(data);
    CloseClipboard();
    return text;
}

TEST(ClipboardTest, TextRoundTripsWithLineBreaksAndCodePageCharacters)
{
    const char* text = "first line\r\nsecond \xE9t\xE9 \x80";
    ASSERT_TRUE(OpenClipboard(nullptr));
    ASSERT_TRUE(EmptyClipboard());
    HGLOBAL block = Block(text);
    // Success hands back the same handle and passes ownership to the clipboard, which is why the
    // block is not freed afterwards.
    EXPECT_EQ(SetClipboardData(CF_TEXT, block), block);
    ASSERT_TRUE(CloseClipboard());
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_EQ(Read(), text);

    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    CloseClipboard();
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_EQ(Read(), "(none)");
}

TEST(ClipboardTest, TextEndsAtTheBlocksEndWhenItHasNoTerminator)
{
    // Exactly three bytes, with no room for a terminator. Read builds its string up to a null
    // character, so the data it gets back must end right after "abc".
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 3);
    std::memcpy(GlobalLock(block), "abc", 3);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    EXPECT_EQ(SetClipboardData(CF_TEXT, block), block);
    CloseClipboard();
    EXPECT_EQ(Read(), "abc");
}

TEST(ClipboardTest, OnlyTheThreadThatOpenedItWorksOnIt)
{
    ASSERT_TRUE(OpenClipboard(nullptr));
    bool otherOpened = true;
    // Both results start out as the opposite of what is expected, so the checks below pass only if
    // the other thread's calls really wrote them.
    HANDLE otherSet = reinterpret_cast<HANDLE>(1);
    HGLOBAL theirs = Block("theirs");
    std::thread([&] {
        otherOpened = OpenClipboard(nullptr);
        otherSet = SetClipboardData(CF_TEXT, theirs);
    }).join();
    EXPECT_FALSE(otherOpened);
    EXPECT_EQ(otherSet, nullptr);
    // Refused data stays the caller's.
    EXPECT_EQ(GlobalFree(theirs), nullptr);
    CloseClipboard();

    HGLOBAL block = Block("not open");
    // The rules also hold on one thread: once closed, setting, getting and closing again all fail,
    // and the block is still the test's to free.
    EXPECT_EQ(SetClipboardData(CF_TEXT, block), nullptr);
    EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);
    EXPECT_FALSE(CloseClipboard());
    GlobalFree(block);
}

TEST(GlobalMemoryTest, BlocksAreZeroedAndCheckedByHandle)
{
    HGLOBAL block = GlobalAlloc(GHND, 16);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(GlobalSize(block), 16u);
    const char* bytes = static_cast<const char*>(GlobalLock(block));
    EXPECT_EQ(std::string(bytes, 16), std::string(16, '\0'));
    EXPECT_EQ(GlobalFree(block), nullptr);
    // A freed or made-up handle is refused, never used.
    EXPECT_EQ(GlobalLock(block), nullptr);
    EXPECT_EQ(GlobalSize(block), 0u);
    // GlobalFree returns null on success and the handle itself on failure, so this expects the
    // second free to be refused.
    EXPECT_EQ(GlobalFree(block), block);
    HGLOBAL madeUp = reinterpret_cast<HGLOBAL>(uintptr_t(0x1234));
    EXPECT_EQ(GlobalLock(madeUp), nullptr);
}

}  // namespace
