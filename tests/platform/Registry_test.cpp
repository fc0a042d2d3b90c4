/*
 * Runs the registry calls and the store behind them against a settings file in a temporary folder.
 * Tests change keys through handles, then look at the file's text or call NextRun, which saves,
 * drops the store's state and loads the file again. The store is shared by the whole process and a
 * reset invalidates every handle, so keys have to be opened anew after it. Later tests play a
 * second copy of the program by rewriting the file between two saves, or break the folder to make
 * saves fail.
 */
#include "base/Registry.h"
#include "base/RegistryFile.h"
#include "base/RegistryStore.h"
#include "support/TempConfig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {
// Set in the child of ChangesAreWrittenWhenTheProcessExits. After the fork the child has its own
// copy, so the leak check of the parent stays on.
bool g_forkedChild = false;
}

// The leak checker cannot see the threads a forked child inherited only on
// paper; the child's exit is checked for its file, not for leaks.
extern "C" int __lsan_is_turned_off() { return g_forkedChild; }

namespace {

// A file that does not exist gives an empty string, which lets a test poll for a file that is
// still to be written.
std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The temporary stream is closed at the end of the statement, so the text is in the file when this
// returns. The file is overwritten in place, unlike a save of the store.
void WriteText(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// Create and Open note each handle in m_open so that TearDown can close it. A test that closes a
// handle itself takes it out of the list before it ends.
class RegistryTest : public ::testing::Test {
protected:
    // Runs before the members are destroyed, so the handles are closed while m_config still
    // exists.
    void TearDown() override
    {
        for (HKEY key : m_open) RegCloseKey(key);
    }

    HKEY Create(const char* path, REGSAM access = KEY_ALL_ACCESS)
    {
        // Checked with EXPECT because ASSERT needs a function that returns void. After a failure
        // the caller gets whatever is in key, null unless the call changed it.
        HKEY key = nullptr;
        EXPECT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, path, 0, nullptr, REG_OPTION_NON_VOLATILE, access, nullptr, &key,
                                 nullptr),
                  ERROR_SUCCESS)
            << path;
        // Handles are appended in the order of creation; tests use resize(1) or pop_back to drop
        // those they closed.
        m_open.push_back(key);
        return key;
    }

    // The default right is reading, so a test that wants to write or delete must ask for more.
    HKEY Open(const char* path, REGSAM access = KEY_READ)
    {
        HKEY key = nullptr;
        EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, path, 0, access, &key), ERROR_SUCCESS) << path;
        m_open.push_back(key);
        return key;
    }

    static void SetString(HKEY key, const char* name, const std::string& text)
    {
        // The size counts the terminator: "12345" is stored as 6 bytes, the number the size checks
        // below expect. A failing ASSERT leaves this helper but not the test that called it.
        ASSERT_EQ(RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()), DWORD(text.size() + 1)),
                  ERROR_SUCCESS);
    }

    static void SetDword(HKEY key, const char* name, DWORD value)
    {
        // Stores the bytes as they lie in memory; the tests expect them little-endian, 42 as 2a 00
        // 00 00.
        ASSERT_EQ(RegSetValueEx(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value),
                  ERROR_SUCCESS);
    }

    // The value's type and bytes, asking for the size first as callers do.
    static std::pair<DWORD, std::vector<BYTE>> Query(HKEY key, const char* name)
    {
        // With a null buffer the first call reports the size alone. The second then gets a buffer
        // of exactly that size, so an answer that is too small shows up as a failure.
        DWORD type = 0, size = 0;
        EXPECT_EQ(RegQueryValueEx(key, name, nullptr, &type, nullptr, &size), ERROR_SUCCESS) << name;
        std::vector<BYTE> data(size);
        EXPECT_EQ(RegQueryValueEx(key, name, nullptr, &type, data.data(), &size), ERROR_SUCCESS) << name;
        return {type, data};
    }

    static std::vector<std::string> SubKeyNames(HKEY key)
    {
        std::vector<std::string> names;
        // Key names of 256 characters are refused by the store, so 255 and a terminator fit.
        char name[256];
        for (DWORD i = 0;; ++i) {
            // Goes in as the room including the terminator and comes out as the length without it,
            // so it has to be set again for each key.
            DWORD length = sizeof name;
            LONG status = RegEnumKeyEx(key, i, name, &length, nullptr, nullptr, nullptr, nullptr);
            if (status == ERROR_NO_MORE_ITEMS) break;
            EXPECT_EQ(status, ERROR_SUCCESS);
            // EXPECT does not stop the loop, and another error might come back for every index;
            // without this the loop could run on for ever.
            if (status != ERROR_SUCCESS) break;
            names.emplace_back(name, length);
        }
        return names;
    }

    // Works like SubKeyNames, but value names can be longer than this buffer, so it suits tests
    // whose names stay below 256 characters.
    static std::vector<std::string> ValueNames(HKEY key)
    {
        std::vector<std::string> names;
        char name[256];
        for (DWORD i = 0;; ++i) {
            DWORD length = sizeof name;
            LONG status = RegEnumValue(key, i, name, &length, nullptr, nullptr, nullptr, nullptr);
            if (status == ERROR_NO_MORE_ITEMS) break;
            EXPECT_EQ(status, ERROR_SUCCESS);
            if (status != ERROR_SUCCESS) break;
            names.emplace_back(name, length);
        }
        return names;
    }

    // The damaged settings files kept aside.
    std::vector<std::string> FilesSetAside() const
    {
        // Comparing rfind(prefix, 0) with 0 tests for a name that starts with the prefix. What
        // follows "bad-" is left open, and the order of the result is that of the folder, which is
        // not specified.
        std::vector<std::string> aside;
        for (const auto& entry : std::filesystem::directory_iterator(m_config.Folder()))
            if (entry.path().filename().string().rfind("HKEY_CURRENT_USER.reg.bad-", 0) == 0)
                aside.push_back(entry.path().string());
        return aside;
    }

    // What the next run of the program sees.
    void NextRun()
    {
        // The flush has to come first: the reset loads from the file, and the test wants to find
        // its changes there.
        ASSERT_TRUE(RegistryStore::FlushAll());
        RegistryStore::ResetForTests();
        // The old handles died with the reset, so they are forgotten, not closed. Variables of a
        // test that still hold one must be opened again.
        m_open.clear();
    }

    // gtest makes a new fixture object for each test, so each one starts with its own TempConfig.
    TempConfig m_config;
    std::vector<HKEY> m_open;
};

std::vector<BYTE> Bytes(const std::string& text) { return std::vector<BYTE>(text.begin(), text.end()); }

}  // namespace

TEST_F(RegistryTest, ValuesReadBackAsWrittenAlsoInTheNextRun)
{
    using namespace std::string_literals;
    // Both the text and the name below are 5000 characters long, more than a 4096-byte buffer
    // holds. The five characters in the middle of the text are a quote, a backslash and three
    // bytes above 0x7f, so escaping is tried far inside a long value.
    const std::string longText = std::string(2500, 'x') + "\"\\\xe9\x80\xff" + std::string(2495, 'y');
    const std::string longName = "N" + std::string(4999, '\xe4');
    struct Case {
        std::string name;
        DWORD type;
        std::vector<BYTE> data;
    };
    // The four bytes of "Number" all differ, so a swapped byte order would be noticed;
    // little-endian they are 0x12345678.
    const std::vector<Case> cases = {
        {"Text", REG_SZ, Bytes("hello\0"s)},
        {"", REG_SZ, Bytes("unnamed\0"s)},
        {"Number", REG_DWORD, {0x78, 0x56, 0x34, 0x12}},
        {"Blob", REG_BINARY, {0, 1, 0x80, 0xff}},
        {"Lines", REG_SZ, Bytes("one\r\ntwo\0"s)},
        {"Long", REG_SZ, Bytes(longText + '\0')},
        {longName, REG_SZ, Bytes("long name\0"s)},
        {"Multi", 7, Bytes("a\0b\0\0"s)},
    };
    HKEY key = Create("Software\\Orvanne\\Kestrin\\Misc");
    for (const Case& c : cases)
        ASSERT_EQ(RegSetValueEx(key, c.name.c_str(), 0, c.type, c.data.data(), DWORD(c.data.size())), ERROR_SUCCESS);

    // Run 0 reads the values from memory, run 1 after they went through the file.
    for (int run = 0; run < 2; ++run) {
        if (run == 1) {
            NextRun();
            key = Open("Software\\Orvanne\\Kestrin\\Misc");
        }
        for (const Case& c : cases) {
            auto [type, data] = Query(key, c.name.c_str());
            EXPECT_EQ(type, c.type) << c.name.substr(0, 20) << " run " << run;
            EXPECT_EQ(data, c.data) << c.name.substr(0, 20) << " run " << run;
        }
        // With all output pointers null the call just asks whether the value exists.
        EXPECT_EQ(RegQueryValueEx(key, nullptr, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS)
            << "a null name is the unnamed value";
    }
}

TEST_F(RegistryTest, NamesIgnoreCaseAndKeepTheirFirstSpelling)
{
    // The bytes c4 and e4 are the upper and lower case of one letter in Windows-1252, so ignoring
    // case must reach beyond ASCII.
    HKEY key = Create("Software\\Mixed\xc4");
    SetDword(key, "ValueName", 1);
    // Replaces the data and keeps the name: after the reload there is one value, spelled
    // "ValueName", holding 2.
    SetDword(key, "VALUENAME", 2);
    DWORD disposition = 0;
    HKEY again = nullptr;
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "SOFTWARE\\mixed\xe4", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &again,
                             &disposition),
              ERROR_SUCCESS);
    // This handle did not come from Create, so it is listed by hand to be closed.
    m_open.push_back(again);
    EXPECT_EQ(disposition, DWORD(REG_OPENED_EXISTING_KEY));

    NextRun();
    HKEY software = Open("software");
    EXPECT_EQ(SubKeyNames(software), std::vector<std::string>{"Mixed\xc4"});
    HKEY mixed = Open("sOfTwArE\\MIXED\xc4");
    EXPECT_EQ(ValueNames(mixed), std::vector<std::string>{"ValueName"});
    EXPECT_EQ(Query(mixed, "valuename").second, (std::vector<BYTE>{2, 0, 0, 0}));
}

TEST_F(RegistryTest, EnumerationOrderAndShortBuffers)
{
    HKEY key = Create("Software\\Order");
    // The subkeys are created out of order to show that enumeration sorts them. The values set
    // below are out of order too, but are expected back in the order they were set.
    for (const char* name : {"gamma", "Alpha", "beta"}) RegCloseKey(Create((std::string("Software\\Order\\") + name).c_str()));
    // Drops the three handles just closed and keeps the first, that of Software\Order.
    m_open.resize(1);
    SetString(key, "zeta", "12345");
    SetString(key, "alpha", "1");
    SetString(key, "Mid", "12");

    NextRun();
    key = Open("Software\\Order");
    EXPECT_EQ(SubKeyNames(key), (std::vector<std::string>{"Alpha", "beta", "gamma"}));
    EXPECT_EQ(ValueNames(key), (std::vector<std::string>{"zeta", "alpha", "Mid"}));

    char name[8];
    DWORD length = 4;  // "zeta" needs 5 with its terminator
    EXPECT_EQ(RegEnumValue(key, 0, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
    // When the name does not fit, the length stays as the caller gave it.
    EXPECT_EQ(length, 4u);
    // Now the name fits but the data does not. Unlike the name length, the data size is updated to
    // what is needed, 6, so a caller can try again with enough room.
    length = 5;
    BYTE data[4];
    DWORD size = sizeof data;  // "12345" needs 6
    EXPECT_EQ(RegEnumValue(key, 0, name, &length, nullptr, nullptr, data, &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 6u);
    // Both lengths are input and output, so they are set again before a call that depends on them.
    length = 5;
    size = 0;
    // A null data pointer asks for the size and succeeds although size starts at 0. The name is
    // delivered too, its length now without the terminator: 5 in, 4 out.
    EXPECT_EQ(RegEnumValue(key, 0, name, &length, nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 6u);
    EXPECT_STREQ(name, "zeta");
    EXPECT_EQ(length, 4u);
    // "Alpha" needs 6 with its terminator, so 5 is one too few and the next try with 6 is just
    // enough.
    length = 5;
    EXPECT_EQ(RegEnumKeyEx(key, 0, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
    length = 6;
    EXPECT_EQ(RegEnumKeyEx(key, 0, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    EXPECT_STREQ(name, "Alpha");
    length = sizeof name;
    // There are three subkeys and three values, so index 3 is the first one past the end of both.
    EXPECT_EQ(RegEnumKeyEx(key, 3, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);
    EXPECT_EQ(RegEnumValue(key, 3, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);

    size = 2;
    DWORD type = 0;
    // A query by name follows the same rule for short data: 2 bytes of room, ERROR_MORE_DATA, and
    // size raised to 6.
    EXPECT_EQ(RegQueryValueEx(key, "ZETA", nullptr, &type, data, &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 6u);
    EXPECT_EQ(RegQueryValueEx(key, "missing", nullptr, &type, data, &size), ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryTest, QueryInfoReportsCountsAndLongestLengths)
{
    HKEY key = Create("Software\\Info");
    RegCloseKey(Create("Software\\Info\\Short"));
    RegCloseKey(Create("Software\\Info\\A longer name"));
    // The handles of the two subkeys are closed already; the first, that of Software\Info, stays
    // listed.
    m_open.resize(1);
    SetString(key, "v", std::string(300, 'x'));
    SetDword(key, "The longest value name", 7);

    // Starting at 99, which is none of the expected results, shows up an output that the call left
    // untouched.
    DWORD subKeys = 99, maxSubKey = 99, values = 99, maxName = 99, maxData = 99, classLength = 99;
    ASSERT_EQ(RegQueryInfoKey(key, nullptr, &classLength, nullptr, &subKeys, &maxSubKey, nullptr, &values, &maxName,
                              &maxData, nullptr, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(subKeys, 2u);
    // Name lengths are counted without a terminator, here 13 for the subkey and 22 for the value,
    // while the data length includes it: 300 characters give 301.
    EXPECT_EQ(maxSubKey, DWORD(std::string("A longer name").size()));
    EXPECT_EQ(values, 2u);
    EXPECT_EQ(maxName, DWORD(std::string("The longest value name").size()));
    EXPECT_EQ(maxData, 301u);
    EXPECT_EQ(classLength, 0u);

    // Opens the existing subkey, which has neither subkeys nor values.
    HKEY empty = Create("Software\\Info\\Short");
    ASSERT_EQ(RegQueryInfoKey(empty, nullptr, nullptr, nullptr, &subKeys, &maxSubKey, nullptr, &values, &maxName,
                              &maxData, nullptr, nullptr),
              ERROR_SUCCESS);
    // One check for five outputs: they are unsigned, so a single one left at its old value makes
    // the sum differ from 0. The longest lengths must fall back to 0 as well, not just the counts.
    EXPECT_EQ(subKeys + maxSubKey + values + maxName + maxData, 0u);
}

TEST_F(RegistryTest, DeleteKeyRefusesKeysThatHaveSubkeys)
{
    // Creating the path also creates Old in between, which gives the test a key with one subkey.
    RegCloseKey(Create("Software\\Old\\Child"));
    m_open.clear();
    HKEY software = Open("Software", KEY_ALL_ACCESS);
    EXPECT_EQ(RegDeleteKey(software, "Old"), ERROR_ACCESS_DENIED);
    // The name may be a path below the handle, in another case. With Child gone, Old has no
    // subkeys left and can be deleted in the next step.
    EXPECT_EQ(RegDeleteKey(software, "old\\CHILD"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteKey(software, "Old"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteKey(software, "Old"), ERROR_FILE_NOT_FOUND);
    // An empty name would mean the handle's own key, and is refused as a bad parameter.
    EXPECT_EQ(RegDeleteKey(software, ""), ERROR_INVALID_PARAMETER);

    NextRun();
    // Software itself has to survive the deletions and the reload; Open fails the test if it does
    // not.
    EXPECT_TRUE(SubKeyNames(Open("Software")).empty());
}

TEST_F(RegistryTest, StaleClosedAndForgedHandlesGiveErrors)
{
    HKEY stale = Create("Software\\Gone\\Deeper");
    HKEY parent = Create("Software\\Gone");
    HKEY software = Open("Software", KEY_ALL_ACCESS);
    ASSERT_EQ(RegDeleteKey(software, "Gone\\Deeper"), ERROR_SUCCESS);
    // The handle is still known but its key is gone, which is a different error from a handle that
    // was closed or made up.
    EXPECT_EQ(RegSetValueEx(stale, "x", 0, REG_DWORD, reinterpret_cast<const BYTE*>("abcd"), 4), ERROR_KEY_DELETED);
    // The old handle belongs to the deleted key, not to its path, so a new key at the same path
    // must not bring it back to life.
    RegCloseKey(Create("Software\\Gone\\Deeper"));  // a new key of the same name
    m_open.pop_back();
    EXPECT_EQ(RegQueryValueEx(stale, "x", nullptr, nullptr, nullptr, nullptr), ERROR_KEY_DELETED);
    // stale is also the output here. The failed call has to leave it alone, because the next line
    // closes it and expects success.
    EXPECT_EQ(RegCreateKeyEx(stale, "sub", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &stale, nullptr), ERROR_KEY_DELETED);
    // A handle to a deleted key can still be closed, once. After that it is unknown, and the same
    // query that gave ERROR_KEY_DELETED above gives ERROR_INVALID_HANDLE.
    EXPECT_EQ(RegCloseKey(stale), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(stale), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegQueryValueEx(stale, "x", nullptr, nullptr, nullptr, nullptr), ERROR_INVALID_HANDLE);

    // A made-up value that the store did not hand out. It must be recognised as unknown before
    // anything is read through it.
    HKEY forged = reinterpret_cast<HKEY>(uintptr_t(0x1234567));
    DWORD count = 0;
    EXPECT_EQ(RegQueryInfoKey(forged, nullptr, nullptr, nullptr, &count, nullptr, nullptr, nullptr, nullptr, nullptr,
                              nullptr, nullptr),
              ERROR_INVALID_HANDLE);
    // All other arguments are null too, so the handle has to be checked before they are used.
    EXPECT_EQ(RegEnumKeyEx(nullptr, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegFlushKey(forged), ERROR_INVALID_HANDLE);

    RegistryStore::ResetForTests();  // handles of an earlier run are gone too
    EXPECT_EQ(RegSetValueEx(parent, "x", 0, REG_BINARY, nullptr, 0), ERROR_INVALID_HANDLE);
    // The reset and the close above leave no handle for TearDown to close.
    m_open.clear();
}

TEST_F(RegistryTest, AccessRightsOfAHandleAreChecked)
{
    RegCloseKey(Create("Software\\Rights\\Existing"));
    m_open.clear();
    HKEY reader = Open("Software\\Rights", KEY_READ);
    EXPECT_EQ(RegSetValueEx(reader, "x", 0, REG_BINARY, nullptr, 0), ERROR_ACCESS_DENIED);
    // There is no value "x", since setting it was refused. The answer is still access denied, so
    // the right is checked before the name is looked up.
    EXPECT_EQ(RegDeleteValue(reader, "x"), ERROR_ACCESS_DENIED);
    HKEY sub = nullptr;
    EXPECT_EQ(RegCreateKeyEx(reader, "New", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &sub, nullptr), ERROR_ACCESS_DENIED);
    // RegCreateKeyEx needs the right to create subkeys just when the key does not exist yet;
    // opening an existing one works through a handle for reading.
    EXPECT_EQ(RegCreateKeyEx(reader, "Existing", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &sub, nullptr), ERROR_SUCCESS);
    m_open.push_back(sub);

    // Rights belong to the handle, not to the key: the call refused through reader works through
    // this handle on the same key.
    HKEY creator = Open("Software\\Rights", KEY_READ | KEY_CREATE_SUB_KEY);
    EXPECT_EQ(RegCreateKeyEx(creator, "New", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &sub, nullptr), ERROR_SUCCESS);
    m_open.push_back(sub);

    // Writing does not include reading, so a query and an enumeration through this handle are both
    // refused.
    HKEY writer = Open("Software\\Rights", KEY_WRITE);
    SetDword(writer, "x", 1);
    EXPECT_EQ(RegQueryValueEx(writer, "x", nullptr, nullptr, nullptr, nullptr), ERROR_ACCESS_DENIED);
    char name[16];
    DWORD length = sizeof name;
    EXPECT_EQ(RegEnumKeyEx(writer, 0, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_ACCESS_DENIED);
}

TEST_F(RegistryTest, BadNamesAndSizesAreRefusedAndStoreNothing)
{
    HKEY key = Create("Software\\Limits");
    HKEY sub = nullptr;
    // The key is two levels deep already.
    auto path = [](std::size_t levels) {
        // path(3) gives "a\a\a": one "a" for each level, joined by backslashes.
        std::string text = "a";
        for (std::size_t i = 1; i < levels; ++i) text += "\\a";
        return text;
    };
    // With the two levels of Software\Limits this makes 2 + (MaxDepth - 1) = MaxDepth + 1 levels,
    // one too many.
    const std::string deep = path(RegistryFile::MaxDepth - 1);
    // In order: an empty part in the middle, at the start and at the end, a line break, which
    // would split the key line in the file, a name of 256 characters, and a path that is too deep.
    const std::vector<std::string> badPaths = {"a\\\\b", "\\a", "a\\", "a\nb", std::string(256, 'k'), deep};
    for (const std::string& path : badPaths) {
        EXPECT_EQ(RegCreateKeyEx(key, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &sub, nullptr),
                  ERROR_INVALID_PARAMETER)
            << path.substr(0, 20);
        // Opening reports a bad name as such and not as a key that was not found.
        EXPECT_EQ(RegOpenKeyEx(key, path.c_str(), 0, KEY_READ, &sub), ERROR_INVALID_PARAMETER) << path.substr(0, 20);
    }
    // One byte over the limit, so the refusal is tested at its edge.
    std::vector<BYTE> tooLarge(RegistryFile::MaxDataSize + 1);
    EXPECT_EQ(RegSetValueEx(key, "big", 0, REG_BINARY, tooLarge.data(), DWORD(tooLarge.size())), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegSetValueEx(key, "two\nlines", 0, REG_BINARY, nullptr, 0), ERROR_INVALID_PARAMETER);
    // Null data is accepted with size 0 elsewhere in these tests; with size 4 there would be
    // nothing to read the bytes from.
    EXPECT_EQ(RegSetValueEx(key, "null data", 0, REG_BINARY, nullptr, 4), ERROR_INVALID_PARAMETER);
    // 2 + (MaxDepth - 2) levels are exactly MaxDepth, the deepest key allowed.
    EXPECT_EQ(RegCreateKeyEx(key, path(RegistryFile::MaxDepth - 2).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &sub, nullptr), ERROR_SUCCESS);
    m_open.push_back(sub);
    // Starting from the deepest key, a single short name is already too much: depth counts from
    // the root, not from the handle.
    EXPECT_EQ(RegCreateKeyEx(sub, "one more", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &sub, nullptr),
              ERROR_INVALID_PARAMETER);

    NextRun();
    key = Open("Software\\Limits");
    EXPECT_TRUE(ValueNames(key).empty());
    // The refused calls left nothing behind, not even the first parts of their paths. The "a"
    // found here comes from the one allowed path.
    EXPECT_EQ(SubKeyNames(key), std::vector<std::string>{"a"});
}

TEST_F(RegistryTest, ChangesReachTheFileWithoutAnExplicitFlush)
{
    SetString(Create("Software\\Later"), "Flushed", "by itself");
    std::string text;
    // Polls up to 1000 times with 10 ms between, so the test ends soon after the save and gives up
    // after 10 s. Until the file exists the text is empty and the loop goes on.
    for (int i = 0; i < 1000 && text.find("by itself") == std::string::npos; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        text = ReadText(m_config.CurrentUserFile());
    }
    EXPECT_NE(text.find("\"Flushed\"=\"by itself\""), std::string::npos) << "not written within 10 s";
}

TEST_F(RegistryTest, FlushKeyWritesItsRootAtOnce)
{
    HKEY key = Create("Software\\Now");
    SetDword(key, "Count", 42);
    ASSERT_EQ(RegFlushKey(key), ERROR_SUCCESS);
    // The file is read right after the call returns, without waiting, because RegFlushKey must
    // have finished the save by then. 42 is written as 0000002a.
    EXPECT_NE(ReadText(m_config.CurrentUserFile()).find("\"Count\"=dword:0000002a"), std::string::npos);
    // Nothing is left beside the settings but the lock file that copies of the program share.
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(m_config.Folder()))
        files.push_back(entry.path().filename().string());
    // The order in which a folder lists its files is not specified.
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"HKEY_CURRENT_USER.reg", "HKEY_CURRENT_USER.reg.lock"}));
}

TEST_F(RegistryTest, AnotherCopySavingAtTheSameTimeCannotMixItsTextIn)
{
    // Another copy of the program, half way through writing its settings beside ours.
    const std::string other = m_config.CurrentUserFile() + ".tmp";
    // The file stays open across our save. Had the save used this same name and renamed it into
    // place, the descriptor would now point at our settings file.
    const int fd = open(other.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    const std::string half = "OTHER COPY'S HALF\n";
    ASSERT_EQ(write(fd, half.data(), half.size()), ssize_t(half.size()));

    HKEY key = Create("Software\\Ours");
    SetString(key, "Value", "ours");
    ASSERT_EQ(RegFlushKey(key), ERROR_SUCCESS);

    // The second half is written after our save. It must land in the other copy's file; in a
    // shared temporary file it would appear in our settings.
    ASSERT_EQ(write(fd, half.data(), half.size()), ssize_t(half.size()));
    close(fd);
    const std::string text = ReadText(m_config.CurrentUserFile());
    EXPECT_EQ(text.find("OTHER"), std::string::npos) << text;
    EXPECT_NE(text.find("\"Value\"=\"ours\""), std::string::npos) << text;
    // Both halves are there, so our save neither cut the file short nor moved it away.
    EXPECT_EQ(ReadText(other), half + half);
    std::filesystem::remove(other);
}

TEST_F(RegistryTest, DamagedFileIsReportedKeptAndTheRestIsRead)
{
    const std::string damaged = "Windows Registry Editor Version 5.00\n"
                                "\n"
                                "[HKEY_CURRENT_USER\\Software\\Kept]\n"
                                "\"Broken\"=dword:zz\n"
                                "\"Good\"=\"still here\"\n";
    // The fourth line is the broken one, with a sound value behind it to show that reading goes
    // on.
    WriteText(m_config.CurrentUserFile(), damaged);
    testing::internal::CaptureStderr();
    // The reset loads the file, so the report has to appear between the two capture calls.
    RegistryStore::ResetForTests();
    std::string report = testing::internal::GetCapturedStderr();
    EXPECT_NE(report.find(m_config.CurrentUserFile() + ", line 4"), std::string::npos) << report;

    const std::vector<std::string> aside = FilesSetAside();
    ASSERT_EQ(aside.size(), 1u) << report;
    // The copy set aside is the damaged file byte for byte, including the line that could not be
    // read.
    EXPECT_EQ(ReadText(aside[0]), damaged);

    EXPECT_EQ(Query(Open("Software\\Kept"), "Good").second, Bytes(std::string("still here") + '\0'));
    RegistryFile::Options options;
    options.onlyRoot = 1;
    // The file was already replaced while loading: no change was made and no flush called before
    // this check.
    EXPECT_TRUE(RegistryFile::Parse(ReadText(m_config.CurrentUserFile()), options).errors.empty())
        << "what could be read is saved in a sound file";

    testing::internal::CaptureStderr();
    // The next run finds the repaired file, so it has nothing to report and keeps the value that
    // was rescued.
    NextRun();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(Query(Open("Software\\Kept"), "Good").second, Bytes(std::string("still here") + '\0'));
}

TEST_F(RegistryTest, AFileThatCannotBeReadIsNeverReplaced)
{
    // A folder in the file's place makes reading fail even for root, whom permission bits would
    // not stop.
    std::filesystem::create_directory(m_config.CurrentUserFile());  // a folder where the file belongs
    testing::internal::CaptureStderr();
    RegistryStore::ResetForTests();
    std::string report = testing::internal::GetCapturedStderr();
    EXPECT_NE(report.find(m_config.CurrentUserFile()), std::string::npos) << report;

    HKEY key = Create("Software\\Unsaved");
    SetDword(key, "Count", 1);
    EXPECT_EQ(Query(key, "Count").second, (std::vector<BYTE>{1, 0, 0, 0})) << "the run goes on in memory";
    // The store does not know what the unreadable file holds, so saving over it could destroy
    // settings. The flush reports an error and the folder stays where it is.
    EXPECT_NE(RegFlushKey(key), ERROR_SUCCESS);
    EXPECT_FALSE(RegistryStore::FlushAll());
    EXPECT_TRUE(std::filesystem::is_directory(m_config.CurrentUserFile()));

    std::string path = m_config.Folder() + "/Kestrin.reg";
    WriteText(path, "[HKEY_CURRENT_USER\\Software\\Imported]\n\"A\"=\"1\"\n");
    CString error;
    // An import is refused as a whole when its root cannot be saved. The message names the root,
    // and the lookup below shows that the key was not created in memory either.
    EXPECT_FALSE(RegistryStore::ImportFile(path.c_str(), false, &error));
    EXPECT_NE(std::string(error.c_str()).find("HKEY_CURRENT_USER"), std::string::npos) << error.c_str();
    HKEY imported = nullptr;
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Imported", 0, KEY_READ, &imported), ERROR_FILE_NOT_FOUND);
    std::filesystem::remove(m_config.CurrentUserFile());
}

TEST_F(RegistryTest, ChangesAreWrittenWhenTheProcessExits)
{
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Must be set before the exit below, where the leak checker asks for it.
        g_forkedChild = true;
        HKEY key = nullptr;
        RegCreateKeyEx(HKEY_CURRENT_USER, "Software\\Exit", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
        DWORD value = 7;
        RegSetValueEx(key, "Saved", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
        // Runs the exit handlers and the destructors of static objects, which _exit would skip.
        // The child does not flush, so its value gets to the file only if the store saves during
        // this exit.
        std::exit(0);
    }
    // Does not read as a normal exit, so a child that never ended fails the WIFEXITED check below.
    int status = -1;
    // WNOHANG returns 0 while the child runs, so this waits up to 2000 times 10 ms. A plain wait
    // could hang the test: after a fork the child has just the thread that called it, and an exit
    // that waits for another thread would not end.
    for (int i = 0; i < 2000 && waitpid(child, &status, WNOHANG) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (!WIFEXITED(status)) {
        kill(child, SIGKILL);
        // Collects the killed child so that it does not stay behind as a zombie.
        waitpid(child, &status, 0);
        FAIL() << "the child did not exit within 20 s";
    }
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_NE(ReadText(m_config.CurrentUserFile()).find("\"Saved\"=dword:00000007"), std::string::npos);
}

TEST_F(RegistryTest, ConcurrentWritersLoseNothing)
{
    constexpr int kThreads = 8, kValues = 150;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            std::string own = "Software\\Threads\\T" + std::to_string(t);
            // Each thread opens its own handles and closes them itself; m_open has no lock and is
            // left to the main thread.
            HKEY key = nullptr, shared = nullptr;
            RegCreateKeyEx(HKEY_CURRENT_USER, own.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
            RegCreateKeyEx(HKEY_CURRENT_USER, "Software\\Threads\\Shared", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                           &shared, nullptr);
            for (DWORD i = 0; i < kValues; ++i) {
                std::string name = "V" + std::to_string(i);
                RegSetValueEx(key, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&i), sizeof i);
                // Thread 5 writes "V3" to its own key and "V3-5" to the shared one. The thread
                // number keeps the shared names distinct, so each write must add a value.
                name += "-" + std::to_string(t);
                RegSetValueEx(shared, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&i), sizeof i);
                DWORD count = 0;
                // Counts the shared values while other threads add to them, so reading is mixed
                // with writing; the result is not checked.
                RegQueryInfoKey(shared, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &count, nullptr, nullptr,
                                nullptr, nullptr);
                // Flushes at 0, 50 and 100, so saves run while other threads are changing the
                // tree.
                if (i % 50 == 0) RegFlushKey(key);
            }
            RegCloseKey(key);
            RegCloseKey(shared);
        });
    }
    // All threads must be done before NextRun, which invalidates the handles they use.
    for (auto& thread : threads) thread.join();

    NextRun();
    HKEY shared = Open("Software\\Threads\\Shared");
    // 8 threads with 150 values each make 1200; a smaller number means that a write was lost.
    EXPECT_EQ(ValueNames(shared).size(), std::size_t(kThreads * kValues));
    for (int t = 0; t < kThreads; ++t) {
        HKEY key = Open(("Software\\Threads\\T" + std::to_string(t)).c_str());
        ASSERT_EQ(ValueNames(key).size(), std::size_t(kValues));
        EXPECT_EQ(Query(key, "V149").second, (std::vector<BYTE>{149, 0, 0, 0}));
    }
}

TEST_F(RegistryTest, ImportMergesAGoodFile)
{
    HKEY key = Create("Software\\Orvanne\\Kestrin\\Misc");
    SetString(key, "Kept", "mine");
    SetString(key, "Replaced", "old");
    std::string path = m_config.Folder() + "/Kestrin.reg";
    // This file differs from what the store writes: the other header, CRLF line ends and keys of
    // two roots in one file.
    WriteText(path, "REGEDIT4\r\n"
                    "\r\n"
                    "[HKEY_CURRENT_USER\\Software\\Orvanne\\Kestrin\\Misc]\r\n"
                    "\"Replaced\"=\"new\"\r\n"
                    "\"Count\"=dword:00000010\r\n"
                    "[HKEY_LOCAL_MACHINE\\Software\\Kestrin]\r\n"
                    "@=\"machine\"\r\n");
    CString error;
    ASSERT_TRUE(RegistryStore::ImportFile(path.c_str(), false, &error)) << error.c_str();

    NextRun();
    key = Open("Software\\Orvanne\\Kestrin\\Misc");
    // A merge keeps values that the file does not name, replaces data in its old place and appends
    // new values at the end.
    EXPECT_EQ(ValueNames(key), (std::vector<std::string>{"Kept", "Replaced", "Count"}));
    EXPECT_EQ(Query(key, "Replaced").second, Bytes(std::string("new") + '\0'));
    EXPECT_EQ(Query(key, "Count").second, (std::vector<BYTE>{0x10, 0, 0, 0}));
    HKEY machine = nullptr;
    // Opened directly because the fixture's helpers work under HKEY_CURRENT_USER. Finding the key
    // after NextRun shows that the import's second root was saved and loaded as well.
    ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "software\\kestrin", 0, KEY_READ, &machine), ERROR_SUCCESS);
    m_open.push_back(machine);
    EXPECT_EQ(Query(machine, "").second, Bytes(std::string("machine") + '\0'));
}

TEST_F(RegistryTest, ImportOfABadFileChangesNothing)
{
    std::string path = m_config.Folder() + "/Kestrin.reg";
    WriteText(path, "Windows Registry Editor Version 5.00\n"
                    "[HKEY_CURRENT_USER\\Software\\Imported]\n"
                    "\"First\"=\"would be set\"\n"
                    "\n"
                    "\"Second\"=sz:oops\n"
                    "\"Third\"=\"never read\"\n");
    CString error;
    EXPECT_FALSE(RegistryStore::ImportFile(path.c_str(), false, &error));
    EXPECT_NE(std::string(error.c_str()).find("Kestrin.reg, line 5: "), std::string::npos) << error.c_str();
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Imported", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);

    // A file that cannot be opened is reported through the same error text, again with its name.
    EXPECT_FALSE(RegistryStore::ImportFile((m_config.Folder() + "/missing.reg").c_str(), false, &error));
    EXPECT_NE(std::string(error.c_str()).find("missing.reg"), std::string::npos) << error.c_str();
}

TEST_F(RegistryTest, ImportStopsAtBangLinesOnlyWhenAsked)
{
    std::string path = m_config.Folder() + "/Kestrin.reg";
    WriteText(path, "[HKEY_CURRENT_USER\\Software\\Bang]\n"
                    "\"Before\"=dword:00000001\n"
                    "! settings below are for fresh installs only\n"
                    "\"After\"=dword:00000002\n");
    // A null error pointer is allowed. Reading stops at the third line, so "After" is not set.
    ASSERT_TRUE(RegistryStore::ImportFile(path.c_str(), true, nullptr));
    EXPECT_EQ(ValueNames(Open("Software\\Bang")), std::vector<std::string>{"Before"});
    // The same file again, now read to its end: "Before" is set once more in its place and "After"
    // is added behind it.
    ASSERT_TRUE(RegistryStore::ImportFile(path.c_str(), false, nullptr));
    EXPECT_EQ(ValueNames(Open("Software\\Bang")), (std::vector<std::string>{"Before", "After"}));
}

TEST_F(RegistryTest, ASaveMakesOnlyItsOwnChangesInTheFileAsItIsNow)
{
    // The common starting point of both copies. The names tell which side changes what: "Ours" and
    // "Theirs" are changed by one side, "Same" is changed by the other copy and rewritten
    // unchanged by us, and the "Gone" names are deleted.
    const std::string start = "Windows Registry Editor Version 5.00\n\n"
                              "[HKEY_CURRENT_USER\\Software\\S]\n"
                              "\"Ours\"=\"start\"\n\"Theirs\"=\"start\"\n\"Same\"=\"start\"\n\"OursGone\"=\"start\"\n\n"
                              "[HKEY_CURRENT_USER\\Software\\S\\OursGone]\n\"V\"=\"start\"\n\n"
                              "[HKEY_CURRENT_USER\\Software\\S\\TheirsGone]\n\"V\"=\"start\"\n\n"
                              "[HKEY_CURRENT_USER\\Software\\S\\TheirsGoneOursChanged]\n\"V\"=\"start\"\n\"W\"=\"start\"\n\n"
                              "[HKEY_CURRENT_USER\\Software\\S\\TheirsGoneOursDeleted]\n\"V\"=\"start\"\n";
    WriteText(m_config.CurrentUserFile(), start);
    // Loads the starting point, against which the save later works out our own changes.
    RegistryStore::ResetForTests();
    // Meanwhile another copy saved.
    WriteText(m_config.CurrentUserFile(), "Windows Registry Editor Version 5.00\n\n"
                                          "[HKEY_CURRENT_USER\\Software\\S]\n"
                                          "\"Ours\"=\"start\"\n\"Theirs\"=\"theirs\"\n\"Same\"=\"theirs\"\n"
                                          "\"OursGone\"=\"start\"\n\"TheirsNew\"=\"theirs\"\n\n"
                                          "[HKEY_CURRENT_USER\\Software\\S\\OursGone]\n\"V\"=\"start\"\n\n"
                                          "[HKEY_CURRENT_USER\\Software\\T]\n\"V\"=\"theirs\"\n");

    HKEY key = Open("Software\\S", KEY_ALL_ACCESS);
    SetString(key, "Ours", "ours");
    SetString(key, "Same", "start");  // written again as it was: no change
    // A value and a subkey share this name; deleting one leaves the other, so both are deleted and
    // both must be gone from the file.
    ASSERT_EQ(RegDeleteValue(key, "OursGone"), ERROR_SUCCESS);
    ASSERT_EQ(RegDeleteKey(key, "OursGone"), ERROR_SUCCESS);
    // The other copy deleted this key, which held V and W. Our change brings it back with V alone,
    // since W was not changed by us.
    SetString(Open("Software\\S\\TheirsGoneOursChanged", KEY_ALL_ACCESS), "V", "ours");
    // Deleting a value is no reason to bring back a key the other copy removed, so this key does
    // not appear in the result.
    ASSERT_EQ(RegDeleteValue(Open("Software\\S\\TheirsGoneOursDeleted", KEY_ALL_ACCESS), "V"), ERROR_SUCCESS);
    SetString(Create("Software\\S\\New\\Deep"), "V", "ours");
    // A new key counts as a change even without values.
    Create("Software\\Empty");
    ASSERT_EQ(RegFlushKey(key), ERROR_SUCCESS);

    // A key the other copy deleted comes back only with what we changed in it.
    EXPECT_EQ(ReadText(m_config.CurrentUserFile()),
              "Windows Registry Editor Version 5.00\n\n"
              "[HKEY_CURRENT_USER\\Software]\n\n"
              "[HKEY_CURRENT_USER\\Software\\Empty]\n\n"
              "[HKEY_CURRENT_USER\\Software\\S]\n"
              "\"Ours\"=\"ours\"\n\"Theirs\"=\"theirs\"\n\"Same\"=\"theirs\"\n\"TheirsNew\"=\"theirs\"\n\n"
              "[HKEY_CURRENT_USER\\Software\\S\\New]\n\n"
              "[HKEY_CURRENT_USER\\Software\\S\\New\\Deep]\n\"V\"=\"ours\"\n\n"
              "[HKEY_CURRENT_USER\\Software\\S\\TheirsGoneOursChanged]\n\"V\"=\"ours\"\n\n"
              "[HKEY_CURRENT_USER\\Software\\T]\n\"V\"=\"theirs\"\n");

    // The next save makes only what changed since this one.
    WriteText(m_config.CurrentUserFile(), "Windows Registry Editor Version 5.00\n\n"
                                          "[HKEY_CURRENT_USER\\Software\\S]\n\"Ours\"=\"theirs again\"\n");
    // After the first save its result is the new starting point. "Ours" was not changed since
    // then, so the other copy's text stays, and the keys that copy dropped, such as Empty and T,
    // do not return. The handle is still good after the merge.
    SetString(key, "Later", "ours");
    ASSERT_EQ(RegFlushKey(key), ERROR_SUCCESS);
    EXPECT_EQ(ReadText(m_config.CurrentUserFile()), "Windows Registry Editor Version 5.00\n\n"
                                                    "[HKEY_CURRENT_USER\\Software]\n\n"
                                                    "[HKEY_CURRENT_USER\\Software\\S]\n"
                                                    "\"Ours\"=\"theirs again\"\n\"Later\"=\"ours\"\n");
}

TEST_F(RegistryTest, AFileDamagedWhileWeRunIsKeptAsideAtTheNextSave)
{
    HKEY key = Create("Software\\Ours");
    SetString(key, "First", "saved");
    ASSERT_EQ(RegFlushKey(key), ERROR_SUCCESS);
    const std::string damaged = "Windows Registry Editor Version 5.00\n\n"
                                "[HKEY_CURRENT_USER\\Software\\Theirs]\n"
                                "\"Good\"=\"theirs\"\n"
                                "\"Broken\"=dword:zz\n";
    // The other copy's file has no Ours key any more, and its fifth line is broken.
    WriteText(m_config.CurrentUserFile(), damaged);

    SetString(key, "Second", "saved");
    testing::internal::CaptureStderr();
    // The flush reads the file before it writes, so the damage is found and reported here, and the
    // save still succeeds.
    ASSERT_EQ(RegFlushKey(key), ERROR_SUCCESS);
    const std::string report = testing::internal::GetCapturedStderr();
    EXPECT_NE(report.find(m_config.CurrentUserFile() + ", line 5"), std::string::npos) << report;

    const std::vector<std::string> aside = FilesSetAside();
    ASSERT_EQ(aside.size(), 1u) << report;
    EXPECT_EQ(ReadText(aside[0]), damaged);
    // "First" was saved earlier and not changed since, so it stays gone as the file now says.
    // "Second" is our change and "Good" the part of the damaged file that could be read.
    EXPECT_EQ(ReadText(m_config.CurrentUserFile()), "Windows Registry Editor Version 5.00\n\n"
                                                    "[HKEY_CURRENT_USER\\Software]\n\n"
                                                    "[HKEY_CURRENT_USER\\Software\\Ours]\n\"Second\"=\"saved\"\n\n"
                                                    "[HKEY_CURRENT_USER\\Software\\Theirs]\n\"Good\"=\"theirs\"\n");
}

TEST_F(RegistryTest, AFailedSaveIsToldOncePerStreakAndItsChangesWait)
{
    std::mutex mutex;
    std::vector<RegistryStore::WriteFailure> heard;
    // The lock is there because a failed save may be reported from a thread other than this one.
    // The handler refers to locals of the test, so it must be removed before the test returns.
    auto listen = [&](const RegistryStore::WriteFailure& failure) {
        std::lock_guard lock(mutex);
        heard.push_back(failure);
    };
    auto count = [&] {
        std::lock_guard lock(mutex);
        return heard.size();
    };
    RegistryStore::SetWriteFailureHandler(listen);
    HKEY key = Create("Software\\Saved");
    SetString(key, "Before", "kept");
    ASSERT_EQ(RegFlushKey(key), ERROR_SUCCESS);
    // Kept to show later that the failed saves did not touch the file.
    const std::string before = ReadText(m_config.CurrentUserFile());

    // The settings folder is replaced by a file: nothing can be made in it, also as root.
    const std::string moved = m_config.Folder() + ".moved";
    auto breakFolder = [&] {
        std::filesystem::rename(m_config.Folder(), moved);
        // With a file where the folder was, any path below it fails with ENOTDIR, the reason
        // checked further down.
        WriteText(m_config.Folder(), "not a folder");
    };
    auto mendFolder = [&] {
        std::filesystem::remove(m_config.Folder());
        std::filesystem::rename(moved, m_config.Folder());
    };
    breakFolder();
    testing::internal::CaptureStderr();
    SetString(key, "During", "waits");
    // Three attempts fail in a row, two flushes of the key and one FlushAll. Each tells its
    // caller, but the handler is called once.
    EXPECT_NE(RegFlushKey(key), ERROR_SUCCESS);
    SetString(key, "During2", "waits");
    EXPECT_NE(RegFlushKey(key), ERROR_SUCCESS);
    EXPECT_FALSE(RegistryStore::FlushAll());
    EXPECT_TRUE(RegistryStore::WriteFailing());
    const std::string report = testing::internal::GetCapturedStderr();
    ASSERT_EQ(count(), 1u) << "one failure told for the streak";
    EXPECT_EQ(heard[0].path, m_config.CurrentUserFile());
    EXPECT_NE(heard[0].reason.find(std::strerror(ENOTDIR)), std::string::npos) << heard[0].reason;
    EXPECT_NE(report.find(m_config.CurrentUserFile()), std::string::npos) << report;
    // A handler that comes while the streak goes on hears of it.
    RegistryStore::SetWriteFailureHandler(listen);
    // The second call comes from setting the handler itself, without another attempt to save.
    EXPECT_EQ(count(), 2u);

    mendFolder();
    EXPECT_EQ(ReadText(m_config.CurrentUserFile()), before) << "the old file is kept";
    // Nothing is set between the repair and this flush, so what it writes are the changes that
    // waited. The success also ends the streak.
    ASSERT_EQ(RegFlushKey(key), ERROR_SUCCESS);
    EXPECT_FALSE(RegistryStore::WriteFailing());
    const std::string text = ReadText(m_config.CurrentUserFile());
    EXPECT_NE(text.find("\"During2\"=\"waits\""), std::string::npos) << text;

    // A new streak is told again.
    breakFolder();
    testing::internal::CaptureStderr();
    SetString(key, "After", "waits");
    EXPECT_NE(RegFlushKey(key), ERROR_SUCCESS);
    // Takes the expected report off the test's output; its text was checked for the first streak.
    testing::internal::GetCapturedStderr();
    mendFolder();
    // One for the first streak, one for the handler set during it and one for this streak.
    EXPECT_EQ(count(), 3u);
    RegistryStore::SetWriteFailureHandler(nullptr);
}
