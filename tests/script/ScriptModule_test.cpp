/*
 * Tests the module file format from both sides, using files assembled byte by byte as well as
 * files the module writes itself. FullImage builds one valid file as a list of fields; the tests
 * read it whole, cut it at each length or replace one field, and Error turns the thrown text into
 * a string to compare. Written gives the bytes for round trips, where reading and writing again
 * must reproduce the input. The remaining tests cover variable ids, unsaved-change tracking, and
 * functions looked up or removed at awkward moments. System variables are reached through a global
 * pointer that the fixture sets and resets.
 */
#include "script/ScriptModule.h"

#include "script/ScriptContext.h"
#include "script/ScriptGrammar.h"
#include "script/SystemVariables.h"
#include "script/Variable.h"
#include "support/HeadlessBoxes.h"
#include "support/MemoryFile.h"
#include "support/ModuleBytes.h"
#include "ui/MessageBox.h"
#include "windows/RawBitmap.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// A read that runs out of data gives one of two texts, depending on whether it stopped inside the
// icon. Content that is present but unacceptable gives the third.
const char* const kModuleEnd = "Unexpected end of file when loading a module.";
const char* const kGraphicEnd = "Unexpected end of file when loading a graphic.";
const char* const kCorrupt = "Loading module file failed because it is corrupt (not a valid module file).";

constexpr uint32_t kId = 0x5A3C0F17;
const char* const kSource = "Hello<sWho> {\n/msg #kestrin hello %sWho%\nreturn 1;\n}";
// The fields are separated by the character 1. The literal is split after each \x01 because a hex
// escape takes in every hex digit that follows: joined up, the C of CHANNELJOIN or the digits of
// 10000 would become part of the escape.
const char* const kReaction = "Greet\x01" "CHANNELJOIN\x01" "#kestrin\x01\x01\x01\x01" "10000\x01" "Hello\x01" "0";

// A module file laid out field by field; the offsets of the fields let the
// tests cut it anywhere.
struct ModuleImage {
    std::vector<std::string> fields;
    // Byte offsets of the icon as a half-open range: iconBegin is its first byte, iconEnd the
    // first byte after it.
    size_t iconBegin = 0;
    size_t iconEnd = 0;

    void Add(std::string bytes) { fields.push_back(std::move(bytes)); }
    // Called between two Add calls, this gives the file offset at which the next field will start.
    size_t Size() const
    {
        size_t n = 0;
        for (const auto& f : fields) n += f.size();
        return n;
    }
    std::string Bytes() const
    {
        std::string all;
        for (const auto& f : fields) all += f;
        return all;
    }
};

// A rule other than a function definition whose nodes have no children.
int32_t LeafRule()
{
    // The search starts at 1 to pass over rule 0. ChildShape may return null for a rule, so that
    // is tested before the shape is examined.
    for (int rule = 1; rule < ScriptGrammar::kRuleCount; ++rule) {
        if (ScriptGrammar::ChildShape(rule) && ScriptGrammar::ChildShape(rule)->empty())
            return rule;
    }
    ADD_FAILURE() << "no rule without children";
    return 0;
}

// The 48 x 48 true-colour picture of the stream form: rows of 144 bytes.
std::string IconPixels()
{
    std::string pixels(48 * 144, '\0');
    // Adding the row number to a step of 7 makes neighbouring rows differ, so a shifted or swapped
    // row shows up: byte 0 is 0, while byte 144, the start of the second row, is (1008 + 1) & 0xFF
    // = 241.
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = char((i * 7 + i / 144) & 0xFF);
    return pixels;
}

class ScriptModuleTest : public ::testing::Test {
protected:
    ScriptModuleTest()
    {
        // The global points into this fixture, so the destructor has to clear it before m_system
        // goes away.
        g_systemVariables = &m_system;
        m_locals.Add("sWho", 2);
    }
    ~ScriptModuleTest() override { g_systemVariables = nullptr; }

    // The compiled body of a function that greets a nick, in its file form.
    std::string CompiledBody()
    {
        ScriptContext context(int(kId), nullptr, "Hello", &m_locals);
        CString message;
        int position = -1;
        std::unique_ptr<ParseTree> tree;
        EXPECT_TRUE(m_grammar.Compile(kSource, &context, message, position,
                                      tree))
            << message.c_str() << " at " << position;
        MemoryFile out;
        if (tree)
            tree->Save(out);
        return out.Bytes();
    }

    // Every field of the format once: an icon, both tables, a reaction, a
    // menu item, both integer lists and a compiled function.
    ModuleImage FullImage()
    {
        ModuleImage image;
        image.Add(ModuleHeader("1.0"));
        image.Add(Words({int32_t(kId)}));
        image.Add(TextField("Greeter"));
        image.Add(TextField("Ann Example"));
        image.Add(TextField("(c) 2026 Ann"));
        // Says that an icon follows. With 0 here the variable tables come next, as in the older
        // file built further down.
        image.Add(Words({1}));
        image.iconBegin = image.Size();
        image.Add(Words({-1, 48, 48}));
        image.Add(IconPixels());
        image.iconEnd = image.Size();
        // Module-wide variables: one string.
        image.Add(Words({1, 3, 1}) + Packed("sNameP") + StringValue("x"));
        // Globals: one integer, writable from anywhere.
        image.Add(Words({1, 9, 2}) + Packed("iTotal") + IntegerValue(5));
        image.Add(Words({0}));  // not fixed
        image.Add(Words({1}));
        image.Add(Packed(kReaction));
        image.Add(Words({1}));
        image.Add(Packed("Greet") + Packed("/msg %sN hello") + Words({1, 2}));
        // A count and then its values: two entries, 7 and -1. The negative entry shows that values
        // are not checked like counts.
        image.Add(Words({2, 7, -1}));  // list A
        image.Add(Words({0}));         // list B
        image.Add(Words({1}));
        image.Add(Packed("Hello"));
        image.Add(Packed(kSource));
        image.Add(Words({2, 1}));  // variable counter, compiled
        image.Add(Words({1, 2, 1}) + Packed("sWho") + StringValue(""));
        // Says that a compiled body follows; a function without one has 0 here and ends.
        image.Add(Words({1}));
        image.Add(CompiledBody());
        return image;
    }

    // An empty result means the read succeeded. Pass a module to look at its state after a
    // failure; otherwise a temporary one is used. Only CString exceptions are turned into text, so
    // anything else thrown fails the test.
    static std::string Error(const std::string& bytes, ScriptModule* module = nullptr)
    {
        ScriptModule own;
        MemoryFile in(bytes);
        try {
            (module ? *module : own).Read(in);
            return "";
        } catch (const CString& message) {
            return message.c_str();
        }
    }

    // Takes a non-const module because writing also clears its changed state.
    static std::string Written(ScriptModule& module)
    {
        MemoryFile out;
        module.Write(out);
        return out.Bytes();
    }

    SystemVariables m_system;
    ScriptGrammar m_grammar;
    VariableDefinitions m_locals;
};

std::string StringOf(VariableDefinitions* table, const char* name)
{
    CVariable* value = nullptr;
    int access = -1;
    // FindName gives a position, which must be turned into an id before GetById can fetch the
    // value.
    const int i = table->FindName(name);
    if (i < 0 || !table->GetById(table->GetId(i), &value, &access))
        return "(missing)";
    return value->GetString().c_str();
}

int IntegerOf(VariableDefinitions* table, const char* name)
{
    CVariable* value = nullptr;
    int access = -1;
    const int i = table->FindName(name);
    if (i < 0 || !table->GetById(table->GetId(i), &value, &access))
        return -999;
    return value->GetInteger();
}

TEST_F(ScriptModuleTest, HandBuiltFileReadsFieldForFieldAndWritesBackIdentical)
{
    const std::string bytes = FullImage().Bytes();
    ScriptModule module;
    MemoryFile in(bytes);
    module.Read(in);
    // Read from a file, the module holds nothing unsaved.
    EXPECT_FALSE(module.IsChanged());

    EXPECT_EQ(module.GetId(), kId);
    EXPECT_EQ(module.GetName(), "Greeter");
    EXPECT_EQ(module.GetAuthor(), "Ann Example");
    EXPECT_EQ(module.GetCopyright(), "(c) 2026 Ann");
    ASSERT_NE(module.GetIcon(), nullptr);
    EXPECT_TRUE(module.GetIcon()->IsTrueColour());
    EXPECT_EQ(module.GetIcon()->GetWidth(), 48);
    EXPECT_EQ(module.GetIcon()->GetHeight(), 48);
    // The size is given explicitly because the pixels contain zero bytes, at which a plain C
    // string would end.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(module.GetIcon()->GetBits()), 48 * 144), IconPixels());

    ASSERT_EQ(module.GetModuleVariables()->GetCount(), 1);
    EXPECT_EQ(module.GetModuleVariables()->GetId(0), 3);
    EXPECT_EQ(StringOf(module.GetModuleVariables(), "sNameP"), "x");
    ASSERT_EQ(module.GetGlobalVariables()->GetCount(), 1);
    EXPECT_EQ(module.GetGlobalVariables()->GetAccess(0), 2);
    EXPECT_EQ(IntegerOf(module.GetGlobalVariables(), "iTotal"), 5);
    EXPECT_FALSE(module.IsFixed());

    ASSERT_EQ(module.GetReactions().size(), 1u);
    EXPECT_EQ(module.GetReactions()[0], kReaction);
    ASSERT_EQ(module.GetMenuItems().size(), 1u);
    EXPECT_EQ(module.GetMenuItems()[0], (ScriptModule::MenuItem{"Greet", "/msg %sN hello", 1, 2}));
    EXPECT_EQ(module.GetExtraListA(), (std::vector<int>{7, -1}));
    EXPECT_TRUE(module.GetExtraListB().empty());

    ASSERT_EQ(module.GetFunctionCount(), 1);
    ScriptFunction* function = module.GetFunction(0);
    EXPECT_EQ(function->GetName(), "Hello");
    // Functions point back to the module that owns them, and reading has to set that link.
    EXPECT_EQ(function->GetModule(), &module);
    EXPECT_TRUE(function->IsCompiled());
    EXPECT_EQ(function->GetVariableCounter(), 2);
    ASSERT_NE(function->GetBody(), nullptr);
    EXPECT_EQ(StringOf(function->GetLocalVariables(), "sWho"), "");

    // Byte equality also covers fields without an accessor check above, and any difference in
    // their order.
    EXPECT_EQ(Written(module), bytes);
    EXPECT_FALSE(module.IsChanged());
}

// Both tables draw on one counter, which reading must lift to the highest id of either: max(3, 9)
// + 1 = 10. Counting from one table alone could give a new variable an id already in use.
TEST_F(ScriptModuleTest, NewVariablesGetIdsAboveEveryStoredOne)
{
    ScriptModule module;
    MemoryFile in(FullImage().Bytes());
    module.Read(in);
    // Ids 3 (module-wide) and 9 (global) are stored.
    EXPECT_EQ(module.NextVariableId(), 10);
    EXPECT_EQ(module.NextVariableId(), 11);
    ScriptModule fresh;
    EXPECT_EQ(fresh.NextVariableId(), 1);
}

TEST_F(ScriptModuleTest, OlderFormatKeepsOnlyPersistentValues)
{
    // The values of "iCount" and of the local "iTemp" are not in the file: the
    // next field follows their names directly.
    std::string bytes = ModuleHeader("1.1") + Words({int32_t(kId)}) + TextField("Old") + TextField("") +
                        TextField("") + Words({0});
    // Two variables: id 3 with its value, then id 4 with access 1 and no value. A reader that
    // expected a value for iCount would consume the global table's words and lose its place.
    bytes += Words({2, 3, 1}) + Packed("sNameP") + StringValue("kept") + Words({4, 1}) + Packed("iCount");
    bytes += Words({1, 5, 1}) + Packed("sTagP") + StringValue("t");
    bytes += Words({0, 0, 0, 0, 0});  // fixed, reactions, menu items, lists
    // One function named F with empty source, counter 1 and not compiled, one local with id 1 and
    // access 1, and no body.
    bytes += Words({1}) + Packed("F") + Packed("") + Words({1, 0}) + Words({1, 1, 1}) + Packed("iTemp") + Words({0});

    ScriptModule module;
    MemoryFile in(bytes);
    module.Read(in);
    EXPECT_EQ(StringOf(module.GetModuleVariables(), "sNameP"), "kept");
    EXPECT_EQ(IntegerOf(module.GetModuleVariables(), "iCount"), 0);
    EXPECT_EQ(StringOf(module.GetGlobalVariables(), "sTagP"), "t");
    ASSERT_EQ(module.GetFunctionCount(), 1);
    EXPECT_EQ(IntegerOf(module.GetFunction(0)->GetLocalVariables(), "iTemp"), 0);

    // Written again it is a 1.0 file with every value.
    const std::string again = Written(module);
    // The header is 26 bytes long, and writing uses the 1.0 form whatever format was read.
    EXPECT_EQ(again.substr(0, 26), ModuleHeader("1.0"));
    ScriptModule reread;
    MemoryFile in2(again);
    reread.Read(in2);
    EXPECT_EQ(StringOf(reread.GetModuleVariables(), "sNameP"), "kept");
    // The first rewrite can't equal the older input, so stability is checked on the second one.
    EXPECT_EQ(Written(reread), again);
}

TEST_F(ScriptModuleTest, EveryCutGivesTheEndOfFileTextOfWhereItFalls)
{
    const ModuleImage image = FullImage();
    const std::string bytes = image.Bytes();
    // The icon starts at 26 + 4 + 3 * 100 + 4 = 334 and ends at 334 + 12 + 6912 = 7258. A cut
    // after 333 bytes or after 7258 is therefore the module's error, and cuts from 334 to 7257 are
    // the graphic's. The assertion stops at the first mismatch instead of reporting thousands.
    for (size_t length = 0; length < bytes.size(); ++length) {
        const char* expected = length >= image.iconBegin && length < image.iconEnd ? kGraphicEnd : kModuleEnd;
        ASSERT_EQ(Error(bytes.substr(0, length)), expected) << "cut after " << length << " of " << bytes.size();
    }
    EXPECT_EQ(Error(bytes), "");
}

TEST_F(ScriptModuleTest, DamageIsRefusedWholeAndLeavesTheModuleAsItWas)
{
    const ModuleImage image = FullImage();
    struct Case {
        const char* what;
        size_t field;
        std::string bytes;
        const char* message;
    };
    // Bad counts have to fail as a short file before memory is reserved for them. Some are chosen
    // to wrap in 32 bits: 0x40000000 integers of 4 bytes make 2^32, which would look like 0. The
    // wide icon claims 16000 * 16000 * 3 = 768,000,000 bytes while 6912 pixel bytes are there.
    const Case cases[] = {
        {"a newer format", 0, ModuleHeader("1.2"), kCorrupt},
        {"no header at all", 0, std::string(26, 'x'), kCorrupt},
        {"the id of local variables", 1, Words({0}), kCorrupt},
        {"the id of module-wide variables", 1, Words({1}), kCorrupt},
        {"the id of system variables", 1, Words({2}), kCorrupt},
        {"a reaction count past the file", 11, Words({0x7FFFFFFF}), kModuleEnd},
        {"a negative reaction count", 11, Words({-1}), kModuleEnd},
        {"a menu item count past the file", 13, Words({0x10000000}), kModuleEnd},
        {"a fifth user menu", 14, Packed("Greet") + Packed("/msg %sN hello") + Words({1, 4}), kCorrupt},
        {"a negative user menu", 14, Packed("Greet") + Packed("/msg %sN hello") + Words({1, -1}), kCorrupt},
        {"a list A count past the file", 15, Words({0x40000000}), kModuleEnd},
        {"a function count past the file", 17, Words({0x01000000}), kModuleEnd},
        {"an icon wider than the file", 6, Words({-1, 16000, 16000}), kGraphicEnd},
        // A well-formed tree of a rule that is part of a function, not a function.
        {"a body that is no function", 23, Words({LeafRule(), -1, 0, -1, 0, 0}), kCorrupt},
    };
    for (const Case& c : cases) {
        ModuleImage damaged = image;
        damaged.fields[c.field] = c.bytes;
        ScriptModule module;
        // The name and id are noted before the read. The later fields matter most here: by field
        // 23 the name, icon and tables have been read from the file, yet none of them may show in
        // the module after the failure.
        module.SetName("Kept");
        const unsigned int id = module.GetId();
        EXPECT_EQ(Error(damaged.Bytes(), &module), c.message) << c.what;
        EXPECT_EQ(module.GetName(), "Kept") << c.what;
        EXPECT_EQ(module.GetId(), id) << c.what;
        EXPECT_EQ(module.GetFunctionCount(), 0) << c.what;
        EXPECT_EQ(module.GetIcon(), nullptr) << c.what;
    }
}

TEST_F(ScriptModuleTest, TextFieldsKeepTheirFirst99Characters)
{
    ScriptModule module;
    module.SetName(CString(std::string(150, 'n')));
    module.SetAuthor(CString(std::string(99, 'a')));
    module.SetCopyright("");
    // Every kind of edit, each cleared by writing.
    module.GetModuleVariables()->Add("sNote", 1);
    module.GetGlobalVariables()->Add("iShared", 1);
    module.AddFunction("F")->AddLocalVariable("iTemp");
    ASSERT_TRUE(module.IsChanged());
    const std::string bytes = Written(module);
    EXPECT_FALSE(module.IsChanged());
    // Header and id take 26 + 4 = 30 bytes, then each text has a fixed 100: at most 99 characters
    // and a closing zero. The author, exactly 99 long, fits uncut at offset 130.
    EXPECT_EQ(bytes.substr(30, 100), std::string(99, 'n') + '\0');
    EXPECT_EQ(bytes.substr(130, 100), std::string(99, 'a') + '\0');
    ScriptModule reread;
    MemoryFile in(bytes);
    reread.Read(in);
    EXPECT_EQ(reread.GetName(), CString(std::string(99, 'n')));
    EXPECT_EQ(reread.GetAuthor(), CString(std::string(99, 'a')));
    EXPECT_EQ(reread.GetId(), module.GetId());
}

TEST_F(ScriptModuleTest, AFunctionIndexPastTheEndIsTheFunctionListsOwnBugReport)
{
    ScriptModule module;
    module.AddFunction("Only");
    HeadlessBoxes boxes;
    // A negative index quietly gives null, while an index equal to the count also puts up a
    // message box. Callers may use -1 for "no function" without a report.
    EXPECT_EQ(module.GetFunction(-1), nullptr);
    EXPECT_TRUE(boxes.Shown().empty());
    // The answer has to be queued before the call that opens the box.
    boxes.ExpectBox(IDOK);
    EXPECT_EQ(module.GetFunction(1), nullptr);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this compares the
    // beginning of the text and leaves the rest open.
    EXPECT_EQ(std::string(boxes.Shown()[0].text.c_str()).rfind("An unexpected error has occured in the program and it "
                                                                "will probably crash",
                                                                0),
              0u);
}

TEST_F(ScriptModuleTest, AFunctionRemovedWhileAScriptRunsStaysUsableUntilItEnds)
{
    ScriptModule module;
    ScriptFunction* running = module.AddFunction("Busy");
    running->SetSource("Busy<> { }");
    {
        // While this object lives, a script counts as running, and a removed function leaves the
        // list at once but is not freed. The inner block ends the call before the module is
        // destroyed; the pointer must not be used after it.
        ScriptFunction::Running call;
        module.RemoveFunction(0);
        EXPECT_EQ(module.GetFunctionCount(), 0);
        // Still whole for the call that is in it (ASan reports a freed one).
        EXPECT_EQ(running->GetSource(), "Busy<> { }");
    }
}

TEST(ScriptFunctionFile, ACounterBelowAStoredIdNeverHandsThatIdOutAgain)
{
    ScriptFunction written(nullptr, "Count");
    written.AddLocalVariable("iA");
    written.AddLocalVariable("iB");
    MemoryFile out;
    written.Write(out);
    // The counter (after the name and the source) says 1, below the ids 2 and 3 stored.
    std::string bytes = out.Bytes();
    // Skips the name, a 4-byte length and the 5 letters of "Count", and the empty source, a length
    // alone: 13. The counter is stored low byte first, so changing that one byte turns 3 into 1.
    const size_t at = 4 + 5 + 4 + 0;
    ASSERT_EQ(bytes.substr(at, 4), std::string("\x03\0\0\0", 4));
    bytes[at] = 1;
    MemoryFile in(bytes);
    ScriptFunction read;
    read.Read(in, nullptr, true);
    read.AddLocalVariable("iC");
    VariableDefinitions* locals = read.GetLocalVariables();
    // The stored ids win over the counter: the highest is 3, so the next is 4. Trusting the
    // counter would give 2, which is already the id of iA.
    EXPECT_EQ(locals->GetIdByName("iC"), 4);
}

}  // namespace
