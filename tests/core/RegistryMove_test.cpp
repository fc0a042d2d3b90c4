/*
 * Checks that settings stored under an old registry key are moved, with their whole subtree, to
 * the new key. Each test builds a tree through the plain registry calls, runs the move, and reads
 * both places back through the same calls, so the result is judged independently of the moving
 * code. The fixture's TempConfig is made anew for each test. The cases cover a missing source, a
 * deep tree, a merge, a reload and a move that cannot fit.
 */
#include "base/Registry.h"
#include "base/RegistryStore.h"
#include "base/String.h"
#include "core/RegistryMove.h"
#include "support/TempConfig.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const char* const OldParent = "Software\\Software Brask";
const char* const OldKey = "Software\\Software Brask\\Plumwick";
const char* const NewKey = "Software\\Orvanne\\Kestrin";

// An open that fails for whatever reason counts as "does not exist". The key is closed again at
// once, so the check leaves no handle open on a key that is about to be moved or deleted.
bool KeyExists(const std::string& path)
{
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
}

// RegCreateKeyEx makes the missing levels of the path as well, so a test can name a deep key
// directly. The size passed on includes the terminating zero, as REG_SZ data requires. An empty
// name sets the key's unnamed value.
void SetString(const std::string& path, const std::string& name, const std::string& text)
{
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueEx(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                            DWORD(text.size() + 1)),
              ERROR_SUCCESS);
    RegCloseKey(key);
}

void SetDword(const std::string& path, const std::string& name, DWORD value)
{
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueEx(key, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value),
              ERROR_SUCCESS);
    RegCloseKey(key);
}

// The value's type and bytes; type REG_NONE when it is missing.
std::pair<DWORD, std::string> Value(const std::string& path, const std::string& name)
{
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return {REG_NONE, ""};
    DWORD type = REG_NONE, size = 0;
    std::string data;
    // The first query passes no buffer and only learns the size; the second fills a string of
    // exactly that size. Asking in two steps lets values of different lengths, such as the 5000
    // character one, come back whole.
    if (RegQueryValueEx(key, name.c_str(), nullptr, &type, nullptr, &size) == ERROR_SUCCESS) {
        data.resize(size);
        RegQueryValueEx(key, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size);
    } else {
        type = REG_NONE;
    }
    RegCloseKey(key);
    return {type, data};
}

std::string Text(const std::string& path, const std::string& name)
{
    auto [type, data] = Value(path, name);
    // A value of another type also reads as "<missing>", which keeps both cases apart from a
    // string that is present but empty. Going through c_str() drops the terminating zero stored
    // with the data.
    if (type != REG_SZ) return "<missing>";
    return std::string(data.c_str());
}

class RegistryMoveTest : public ::testing::Test {
protected:
    TempConfig m_config;
};

TEST_F(RegistryMoveTest, NoOldKeyIsNothingToDo)
{
    EXPECT_TRUE(MoveOldSettings());
    EXPECT_FALSE(KeyExists(NewKey));
    EXPECT_FALSE(KeyExists(OldParent));
}

TEST_F(RegistryMoveTest, MovesEveryLevelAndDeletesTheOldKey)
{
    const std::string longText(5000, 'x');
    SetString(OldKey, "", "unnamed");
    SetString(OldKey, "Top", "top value");
    SetDword(OldKey, "Number", 0xDEADBEEF);
    // Several subkeys at each level, with values, nested three deep.
    const std::vector<std::string> firstLevel = {"Alpha", "beta", "Gamma", "Misc"};
    const std::vector<std::string> secondLevel = {"One", "Two", "Three"};
    for (const std::string& a : firstLevel) {
        SetString(std::string(OldKey) + "\\" + a, "Name", a);
        for (const std::string& b : secondLevel) {
            std::string path = std::string(OldKey) + "\\" + a + "\\" + b;
            SetString(path, "Path", a + "/" + b);
            SetDword(path + "\\Deep", "Level", 3);
        }
    }
    // The 5000 character value and the 200 character key name below would show a move that cuts
    // long data or long names.
    SetString(std::string(OldKey) + "\\Misc", "Long", longText);
    SetString(std::string(OldKey) + "\\Misc\\" + std::string(300, 'n').substr(0, 200), "Wide name", "w");
    // This value lies in the parent of the moved key. It must survive, so only the old key itself
    // may be deleted and not the level above it.
    SetString(OldParent, "Sibling", "stays");

    ASSERT_TRUE(MoveOldSettings());

    EXPECT_FALSE(KeyExists(OldKey));
    EXPECT_EQ(Text(OldParent, "Sibling"), "stays");
    EXPECT_EQ(Text(NewKey, ""), "unnamed");
    EXPECT_EQ(Text(NewKey, "Top"), "top value");
    // The type is asserted before the bytes are copied, so a missing value ends the test instead
    // of reading from an empty string.
    auto [type, data] = Value(NewKey, "Number");
    ASSERT_EQ(type, DWORD(REG_DWORD));
    DWORD number = 0;
    memcpy(&number, data.data(), sizeof number);
    EXPECT_EQ(number, 0xDEADBEEFu);
    for (const std::string& a : firstLevel) {
        EXPECT_EQ(Text(std::string(NewKey) + "\\" + a, "Name"), a);
        for (const std::string& b : secondLevel) {
            std::string path = std::string(NewKey) + "\\" + a + "\\" + b;
            EXPECT_EQ(Text(path, "Path"), a + "/" + b);
            EXPECT_EQ(Value(path + "\\Deep", "Level").first, DWORD(REG_DWORD)) << path;
        }
    }
    EXPECT_EQ(Text(std::string(NewKey) + "\\Misc", "Long"), longText);
    EXPECT_EQ(Text(std::string(NewKey) + "\\Misc\\" + std::string(200, 'n'), "Wide name"), "w");
}

TEST_F(RegistryMoveTest, MergesIntoExistingSettings)
{
    SetString(NewKey + std::string("\\Misc"), "Kept", "new");
    SetString(NewKey + std::string("\\Misc"), "Both", "new");
    // "Both" exists on each side and the old value replaces the new one, while "Kept", found only
    // at the destination, is left alone.
    SetString(OldKey + std::string("\\Misc"), "Both", "old");
    ASSERT_TRUE(MoveOldSettings());
    EXPECT_EQ(Text(NewKey + std::string("\\Misc"), "Kept"), "new");
    EXPECT_EQ(Text(NewKey + std::string("\\Misc"), "Both"), "old");
}

TEST_F(RegistryMoveTest, MovedSettingsReachTheNextRun)
{
    SetString(OldKey + std::string("\\Nicknames"), "Name1", "kes");
    ASSERT_TRUE(MoveOldSettings());
    // The flush has to come before the reset: together they act as the end of one run and the
    // start of the next, so the lookups below depend on what was written out.
    ASSERT_TRUE(RegistryStore::FlushAll());
    RegistryStore::ResetForTests();
    EXPECT_EQ(Text(NewKey + std::string("\\Nicknames"), "Name1"), "kes");
    EXPECT_FALSE(KeyExists(OldKey));
}

TEST_F(RegistryMoveTest, FailureIsReported)
{
    // The store holds at most 64 levels: a tree that fills them below the old
    // key cannot be moved below a key one level deeper.
    std::string path = OldKey;
    for (int level = 3; level < 64; ++level) path += "\\k";
    // OldKey has 3 levels and the loop adds 61, which makes 64. Below the four-level destination
    // the same 61 would end at level 65.
    SetString(path, "Bottom", "b");
    EXPECT_FALSE(MoveRegistryKey(OldParent, "Plumwick", "Software\\Orvanne\\Kestrin\\Deeper"));
    // Nothing was lost: the old tree is still complete.
    EXPECT_EQ(Text(path, "Bottom"), "b");
}

}  // namespace
