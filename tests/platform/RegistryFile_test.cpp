/*
 * Checks the text form of the settings in both directions. Trees built in memory are written with
 * Format and read back with Parse, and hand-written texts are parsed for their values and for the
 * line numbers of their errors. Parsing runs in two modes: ParseStore reads the program's own
 * settings file strictly, ParseImport reads looser text in which "!" lines may end the reading. A
 * bad line costs that line alone, so the tests look at the error list and at what was still read.
 */
#include "base/Registry.h"
#include "base/RegistryFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Selects HKEY_CURRENT_USER in three places that have to agree: Options::onlyRoot, the first
// argument of Format and the index into Result::roots.
const int kCurrentUser = 1;

// The view carries its length, so zeros inside the data survive when the argument is a std::string
// or an "..."s literal. A plain literal ends at its first zero: Bytes("abc") is three bytes
// without a terminator.
std::vector<BYTE> Bytes(std::string_view text) { return std::vector<BYTE>(text.begin(), text.end()); }

// Leaves requireHeader at its default, which demands a header, and accepts keys of one root; a key
// line under HKEY_LOCAL_MACHINE is an error in this mode.
RegistryFile::Result ParseStore(std::string_view text)
{
    RegistryFile::Options options;
    options.onlyRoot = kCurrentUser;
    return RegistryFile::Parse(text, options);
}

// With bangLines set, a line starting with "!" is no error as it is in ParseStore. stopAtBang then
// decides whether reading ends there or goes on behind it.
RegistryFile::Result ParseImport(std::string_view text, bool stopAtBang)
{
    RegistryFile::Options options;
    options.requireHeader = false;
    options.bangLines = true;
    options.stopAtBang = stopAtBang;
    return RegistryFile::Parse(text, options);
}

std::string WithKey(std::string_view line)
{
    return std::string(RegistryFile::Header) + "\n[HKEY_CURRENT_USER\\K]\n" + std::string(line) + "\n";
}

}  // namespace

TEST(RegistryFile, EveryKindOfValueSurvivesWritingAndReading)
{
    using namespace std::string_literals;
    // Several entries do not fit the plain quoted or dword form: "No terminator" lacks its final
    // zero, "Short dword" has two bytes instead of four, "Inner zero" goes on behind a zero. Type
    // and bytes must come back unchanged all the same.
    const std::vector<RegistryValue> values = {
        {"Name", REG_SZ, Bytes("text\0"s)},
        {"", REG_SZ, Bytes("the unnamed value\0"s)},
        {"Count", REG_DWORD, {0x2a, 0, 0, 0}},
        {"Blob", REG_BINARY, {0x01, 0x02, 0xff, 0x00}},
        {"Empty blob", REG_BINARY, {}},
        {"Empty text", REG_SZ, Bytes("\0"s)},
        {"Other type", 7, Bytes("a\0b\0\0"s)},
        {"Short dword", REG_DWORD, {1, 2}},
        {"No terminator", REG_SZ, Bytes("abc")},
        {"Two lines", REG_SZ, Bytes("one\r\ntwo\0"s)},
        {"Inner zero", REG_SZ, Bytes("a\0b\0"s)},
        {"Quote \" and \\ back", REG_SZ, Bytes("C:\\dir\\ \"q\" \xe9\x80\x01\xff\0"s)},
        {"\xc4rger \xfc", REG_BINARY, {0x80}},
    };
    RegistryKey root("HKEY_CURRENT_USER");
    // The key name ends in the bracket that also closes a key line, so the reader may not take the
    // first "]" for the end of the line.
    std::shared_ptr<RegistryKey> key = root.AddSubKey("Software")->AddSubKey("Orvanne \xe9]");
    for (const RegistryValue& value : values) key->SetValue(value.name, value.type, value.data);

    std::string text = RegistryFile::Format(kCurrentUser, root);
    RegistryFile::Result parsed = ParseStore(text);
    // The streamed text is evaluated on failure alone, so errors[0] is not touched when the list
    // is empty.
    ASSERT_TRUE(parsed.errors.empty()) << parsed.errors[0].line << ": " << parsed.errors[0].reason << "\n" << text;
    std::shared_ptr<RegistryKey> read = parsed.roots[kCurrentUser]->FindSubKey("Software");
    ASSERT_TRUE(read);
    read = read->FindSubKey("Orvanne \xe9]");
    ASSERT_TRUE(read);
    ASSERT_EQ(read->Values().size(), values.size());
    // Comparing by index also checks that values keep the order in which they were set.
    for (std::size_t i = 0; i < values.size(); ++i) {
        EXPECT_EQ(read->Values()[i].name, values[i].name);
        EXPECT_EQ(read->Values()[i].type, values[i].type) << values[i].name;
        EXPECT_EQ(read->Values()[i].data, values[i].data) << values[i].name;
    }
    // Writing the parsed tree again has to give the same text, which catches differences the
    // comparison by field does not look at.
    EXPECT_EQ(RegistryFile::Format(kCurrentUser, *parsed.roots[kCurrentUser]), text);
}

TEST(RegistryFile, WritesTheRegistryEditorFormInNameOrder)
{
    // Subkeys are added as Misc, beta, Alpha and written as Alpha, beta, Misc: sorted without
    // regard to case, since byte order would put "Misc" before "beta". Values stay in the order
    // they were set, so the unnamed one, written as "@", comes last here.
    RegistryKey root("HKEY_CURRENT_USER");
    std::shared_ptr<RegistryKey> misc = root.AddSubKey("Software")->AddSubKey("Misc");
    misc->SetValue("Name", REG_SZ, Bytes(std::string("say \"hi\" C:\\x") + '\0'));
    // The bytes are little-endian: 2a 00 00 00 is written as dword:0000002a.
    misc->SetValue("Count", REG_DWORD, {0x2a, 0, 0, 0});
    misc->SetValue("Blob", REG_BINARY, {0x01, 0x02, 0xff});
    misc->SetValue("", REG_SZ, Bytes(std::string("default value") + '\0'));
    root.AddSubKey("Software")->AddSubKey("beta");
    root.AddSubKey("Software")->AddSubKey("Alpha");

    EXPECT_EQ(RegistryFile::Format(kCurrentUser, root),
              "Windows Registry Editor Version 5.00\n"
              "\n[HKEY_CURRENT_USER\\Software]\n"
              "\n[HKEY_CURRENT_USER\\Software\\Alpha]\n"
              "\n[HKEY_CURRENT_USER\\Software\\beta]\n"
              "\n[HKEY_CURRENT_USER\\Software\\Misc]\n"
              "\"Name\"=\"say \\\"hi\\\" C:\\\\x\"\n"
              "\"Count\"=dword:0000002a\n"
              "\"Blob\"=hex:01,02,ff\n"
              "@=\"default value\"\n");
}

TEST(RegistryFile, BadLinesAreSkippedAndListedWithTheirLineNumbers)
{
    RegistryFile::Result parsed = ParseStore("Windows Registry Editor Version 5.00\r\n"
                                             "[HKEY_CURRENT_USER\\Good]\r\n"
                                             "\"A\"=\"1\"\r\n"
                                             "\"B\"=dword:xyz\r\n"
                                             "\"C\"=\"unterminated\r\n"
                                             "[HKEY_NOWHERE\\X]\r\n"
                                             "\"D\"=\"lost\"\r\n"
                                             "[HKEY_CURRENT_USER\\Good]\r\n"
                                             "\"E\"=hex:1,2\r\n"
                                             "\"F\"=dword:000000FF\r\n");
    std::vector<int> lines;
    for (const auto& error : parsed.errors) lines.push_back(error.line);
    EXPECT_EQ(lines, (std::vector<int>{4, 5, 6, 7, 9}));
    std::shared_ptr<RegistryKey> good = parsed.roots[kCurrentUser]->FindSubKey("good");
    ASSERT_TRUE(good);
    ASSERT_EQ(good->Values().size(), 2u);
    EXPECT_EQ(good->Values()[0].name, "A");
    EXPECT_EQ(good->Values()[1].data, (std::vector<BYTE>{0xff, 0, 0, 0}));
}

TEST(RegistryFile, EachMalformedLineIsRefused)
{
    const std::string longName(RegistryFile::MaxKeyNameLength + 1, 'k');
    std::string deep = "[HKEY_CURRENT_USER";
    // The loop runs MaxDepth + 1 times, which makes the key one level deeper than allowed;
    // longName is likewise one character too long.
    for (std::size_t i = 0; i <= RegistryFile::MaxDepth; ++i) deep += "\\k";
    deep += "]";
    // The list includes the registry editor's deletion forms, "A"=- and [-key], which are refused
    // here like any other bad line.
    const std::vector<std::string> lines = {
        "\"A\"=dword:123456789",
        "\"A\"=dword:",
        "\"A\"=hex:0g",
        "\"A\"=hex:01,",
        "\"A\"=hex:,01",
        "\"A\"=hex:001",
        "\"A\"=hex(zz):00",
        "\"A\"=hex(1:00",
        "\"A\"=\"x\" trailing",
        "\"A\"=\"bad \\n escape\"",
        "\"A\"=text",
        "\"A\"",
        "\"A\"=-",
        "@",
        "[HKEY_CURRENT_USER\\a\\\\b]",
        "[HKEY_CURRENT_USER\\a",
        "[-HKEY_CURRENT_USER\\a]",
        "[HKEY_LOCAL_MACHINE\\a]",
        "[HKEY_CURRENT_USER\\" + longName + "]",
        deep,
        "!bang",
        "garbage",
    };
    for (const std::string& line : lines) {
        RegistryFile::Result parsed = ParseStore(WithKey(line));
        ASSERT_EQ(parsed.errors.size(), 1u) << line;
        EXPECT_EQ(parsed.errors[0].line, 3) << line;
        std::shared_ptr<RegistryKey> key = parsed.roots[kCurrentUser]->FindSubKey("K");
        ASSERT_TRUE(key);
        EXPECT_TRUE(key->Values().empty()) << line;
    }
}

TEST(RegistryFile, StoreFilesNeedTheirHeader)
{
    // Text without any content still counts as a missing header and gives one error, not an empty
    // success.
    EXPECT_EQ(ParseStore("").errors.size(), 1u);
    EXPECT_EQ(ParseStore("\n\n").errors.size(), 1u);
    RegistryFile::Result parsed = ParseStore("[HKEY_CURRENT_USER\\K]\n\"A\"=\"1\"\n");
    ASSERT_EQ(parsed.errors.size(), 1u);
    EXPECT_EQ(parsed.errors[0].line, 1);
    EXPECT_TRUE(parsed.roots[kCurrentUser]->FindSubKey("K")) << "the rest is still read";
}

TEST(RegistryFile, ImportTextMayOmitTheHeaderAndStopAtBangLines)
{
    // Lines end in a bare carriage return here, and the last one has no line end at all; both must
    // be read.
    const std::string text = "[HKEY_CURRENT_USER\\K]\r"
                             "\"A\"=\"1\"\r"
                             "; a comment\r"
                             "!\r"
                             "\"B\"=dword:00000010";  // no line break at the end
    RegistryFile::Result stopped = ParseImport(text, true);
    ASSERT_TRUE(stopped.errors.empty());
    EXPECT_EQ(stopped.roots[kCurrentUser]->FindSubKey("K")->Values().size(), 1u);

    RegistryFile::Result whole = ParseImport(text, false);
    ASSERT_TRUE(whole.errors.empty());
    // Looking up "b" finds "B", and the hex number 00000010 becomes the bytes 10 00 00 00.
    const RegistryValue* b = whole.roots[kCurrentUser]->FindSubKey("K")->FindValue("b");
    ASSERT_TRUE(b);
    EXPECT_EQ(b->data, (std::vector<BYTE>{0x10, 0, 0, 0}));
}
