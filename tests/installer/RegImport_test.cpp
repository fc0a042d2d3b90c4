// The settings file the installer imports: each line kind as it should land in the store, the
// "!" stop of an install over an earlier copy, and every bad line failing the import.
#include "RegImport.h"

#include "base/RegistryStore.h"

#include "support/TempConfig.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

// Ends in a line break, so a test can append its value lines directly.
const std::string kKey = "[HKEY_CURRENT_USER\\Software\\Orvanne\\Kestrin\\Misc]\n";

// Gives nullopt for a missing key, a missing value, a type other than REG_SZ or data without its
// closing zero, so a test that expects text also checks how it was stored.
std::optional<std::string> Text(const char* name, const char* path = "Software\\Orvanne\\Kestrin\\Misc",
                                HKEY root = HKEY_CURRENT_USER)
{
    HKEY key = RegImport::OpenKeyPath(root, path);
    if (!key)
        return std::nullopt;
    char data[600] = {};
    DWORD size = sizeof data, type = 0;
    const LONG result = RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<BYTE*>(data), &size);
    RegCloseKey(key);
    // The order counts: data[size - 1] may be read only after the query succeeded and size is
    // known not to be 0.
    if (result != ERROR_SUCCESS || type != REG_SZ || size == 0 || data[size - 1] != '\0')
        return std::nullopt;
    // size counts the closing zero, so "1" is stored as two bytes and one character is returned.
    return std::string(data, size - 1);
}

// The counterpart of Text for numbers: a value of another type or of a length other than four
// bytes counts as missing.
std::optional<DWORD> Dword(const char* name)
{
    HKEY key = RegImport::OpenKeyPath(HKEY_CURRENT_USER, "Software\\Orvanne\\Kestrin\\Misc");
    if (!key)
        return std::nullopt;
    DWORD value = 0, size = 4, type = 0;
    const LONG result = RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
    RegCloseKey(key);
    if (result != ERROR_SUCCESS || type != REG_DWORD || size != 4)
        return std::nullopt;
    return value;
}

// One settings text with the result expected of ImportText and one value to look up afterwards. ok
// also decides whether Error() has to be empty.
struct Case {
    const char* what;
    std::string text;
    bool ok;
    const char* name;                 // the value to look at afterwards
    std::optional<std::string> text_; // its text, or
    std::optional<DWORD> dword;       // its number; neither: the value must be missing
};

TEST(RegImportTest, EachLineLandsAsItShouldOrFailsTheImport)
{
    // The length limit is met exactly: "A"=" takes 5 characters and the closing mark 1, so 505 x
    // make a line of 511 and 506 make one of 512. Several failing texts have a good line after the
    // bad one and look for its value, which shows that the import stopped there. Numbers are
    // hexadecimal: 00000010 is 16, and 1fz ends after 1f, which is 31.
    const std::vector<Case> cases = {
        {"a string keeps its blanks", kKey + "\"Nick\"=\"  two words  \"\n", true, "Nick", "  two words  ", {}},
        {"a string takes backslashes as they stand", kKey + "\"Path\"=\"Plug-ins\\fractal.so\"\n", true, "Path",
         "Plug-ins\\fractal.so", {}},
        {"an empty string", kKey + "\"Nick\"=\"\"\n", true, "Nick", "", {}},
        {"a dword", kKey + "\"Count\"=dword:00000010\n", true, "Count", {}, 16u},
        {"a dword in capitals", kKey + "\"Count\"=dword:0000001A\n", true, "Count", {}, 26u},
        {"a dword in small letters", kKey + "\"Count\"=dword:ffffffff\n", true, "Count", {}, 0xFFFFFFFFu},
        {"a dword ends at the first other character", kKey + "\"Count\"=dword:1fz\n", true, "Count", {}, 31u},
        {"CR line ends", "[HKEY_CURRENT_USER\\Software\\Orvanne\\Kestrin\\Misc]\r\"A\"=\"1\"\r", true, "A", "1", {}},
        {"CR LF line ends and empty lines",
         "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Orvanne\\Kestrin\\Misc]\r\n\r\n\"A\"=\"1\"\r\n", true, "A", "1", {}},
        {"a last line without a line break", kKey + "\"Last\"=\"kept\"", true, "Last", "kept", {}},
        {"a key line's text ends at \"]\"", "[HKEY_CURRENT_USER\\Software\\Orvanne\\Kestrin\\Misc] trailing\n\"A\"=\"1\"\n",
         true, "A", "1", {}},
        {"other lines are skipped", kKey + "; a remark\n\"A\"=\"1\"\n", true, "A", "1", {}},
        {"a 511-character line", kKey + "\"A\"=\"" + std::string(505, 'x') + "\"\n", true, "A", std::string(505, 'x'), {}},
        {"a 512-character line fails", kKey + "\"A\"=\"" + std::string(506, 'x') + "\"\n\"B\"=\"1\"\n", false, "B", {}, {}},
        {"another root fails", "[HKEY_USERS\\Software\\Orvanne\\Kestrin\\Misc]\n\"A\"=\"1\"\n", false, "A", {}, {}},
        {"a root in small letters fails", "[hkey_current_user\\Software\\Orvanne\\Kestrin\\Misc]\n\"A\"=\"1\"\n", false, "A", {}, {}},
        {"a key without its \"]\" fails", "[HKEY_CURRENT_USER\\Software\\Orvanne\\Kestrin\\Misc\n\"A\"=\"1\"\n", false, "A", {}, {}},
        {"a root without a path fails", "[HKEY_CURRENT_USER]\n\"A\"=\"1\"\n", false, "A", {}, {}},
        {"a path with an empty level fails", "[HKEY_CURRENT_USER\\Software\\\\Misc]\n", false, "A", {}, {}},
        {"a value before any key fails", "\"A\"=\"1\"\n" + kKey + "\"B\"=\"2\"\n", false, "B", {}, {}},
        {"data neither quoted nor dword fails", kKey + "\"A\"=hex:01\n\"B\"=\"2\"\n", false, "B", {}, {}},
        {"\"DWORD:\" fails", kKey + "\"A\"=DWORD:1\n", false, "A", {}, {}},
        {"a dword without digits fails", kKey + "\"A\"=dword:\n", false, "A", {}, {}},
        {"a dword of nine digits fails", kKey + "\"A\"=dword:100000000\n", false, "A", {}, {}},
        {"a string without its closing mark fails", kKey + "\"A\"=\"open\n", false, "A", {}, {}},
        {"a name without \"=\" fails", kKey + "\"A\" \"1\"\n", false, "A", {}, {}},
        {"earlier values stay when a later line fails", kKey + "\"A\"=\"1\"\n\"B\"=bad\n", false, "A", "1", {}},
    };
    for (const Case& c : cases) {
        // Made inside the loop so that no case sees another's values. Names such as A and Nick
        // come up again and again, and a value left over from an earlier case would break the ones
        // that expect it missing.
        TempConfig config;
        RegImport import;
        EXPECT_EQ(import.ImportText(c.text, false), c.ok) << c.what << ": " << import.Error();
        // Error() is tied to the result both ways: a failure has to leave a message, and a success
        // must not.
        EXPECT_EQ(import.Error().empty(), c.ok) << c.what;
        // A text_ of "" and one of {} are different expectations: the first wants a value that
        // exists with no characters, the second wants nullopt from Text.
        if (c.dword)
            EXPECT_EQ(Dword(c.name), c.dword) << c.what;
        else
            EXPECT_EQ(Text(c.name), c.text_) << c.what;
    }
}

TEST(RegImportTest, AnImportOverAnEarlierCopyStopsAtTheFirstBangLine)
{
    // One value stands before the first "!" line, one between the two and one after the second,
    // whose mark has more text behind it.
    const std::string text = kKey + "\"Always\"=\"1\"\n!\n\"Fresh\"=\"1\"\n!again\n\"Later\"=\"1\"\n";
    {
        // The block ends this store before the second import gets its own, so Fresh cannot come
        // from the first run.
        TempConfig config;
        RegImport import;
        // Stopping at the "!" is a success, not an error; the rest of the text is left unread.
        ASSERT_TRUE(import.ImportText(text, true));
        EXPECT_EQ(Text("Always"), "1");
        EXPECT_EQ(Text("Fresh"), std::nullopt);
    }
    TempConfig config;
    RegImport import;
    // With false the same "!" lines are passed over, and both values behind them arrive.
    ASSERT_TRUE(import.ImportText(text, false));
    EXPECT_EQ(Text("Fresh"), "1");
    EXPECT_EQ(Text("Later"), "1");
}

TEST(RegImportTest, TheFileIsReadFromDiskAndItsValuesReachTheStoresFiles)
{
    TempConfig config;
    TempDir dir;
    // Uses the other root and a key name with a blank in it, neither of which the table above
    // covers.
    dir.Write("Kestrin.reg", "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Kestrin test]\n\"Name\"=\"value\"\n");
    RegImport import;
    // The same RegImport object is used again below, so a failed import must not keep the next one
    // from succeeding.
    EXPECT_FALSE(import.ImportRegFile(dir / "missing.reg", false));
    EXPECT_FALSE(import.Error().empty());
    ASSERT_TRUE(import.ImportRegFile(dir / "Kestrin.reg", false)) << import.Error();
    // Flushed before success: the store's own file already holds the value.
    RegistryStore::ResetForTests();
    EXPECT_EQ(Text("Name", "Software\\Kestrin test", HKEY_LOCAL_MACHINE), "value");
}

TEST(RegImportTest, SettingsThatCannotReachTheDiskFailTheImport)
{
    TempConfig config;
    TempDir dir;
    // The value has to be under HKEY_CURRENT_USER, because the file blocked below is that root's.
    dir.Write("Kestrin.reg", kKey + "\"Name\"=\"value\"\n");
    // A folder where the store's file belongs: no save can replace it, whoever runs the test.
    ASSERT_TRUE(std::filesystem::create_directory(config.CurrentUserFile()));
    RegImport import;
    EXPECT_FALSE(import.ImportRegFile(dir / "Kestrin.reg", false));
    // The lines themselves are good, so the message is checked to show that the failure came from
    // saving and not from reading the text.
    EXPECT_NE(import.Error().find("could not be written"), std::string::npos) << import.Error();
}

}  // namespace
