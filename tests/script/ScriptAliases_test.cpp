// The aliases page of the scripting window: the function source it writes for an alias (its
// arguments counted from single digits), the lines it reads back (up to the last brace), the
// names it accepts, and Set, which makes a compiled function of the module that the command
// word then runs.
#include "ScriptWindowTestBed.h"

#include "commands/CommandGroup.h"
#include "commands/CommandProcessor.h"
#include "commands/BuiltInCommands.h"
#include "script/ScriptAliases.h"
#include "script/SystemVariables.h"
#include "script/Tokeniser.h"
#include "core/FakeNetworkWindow.h"
#include "windows/OutputBuffer.h"

namespace {

// Control ids of the aliases page, used with DialogDriver. The alias control is a combo: its list
// shows the module's aliases and its edit takes a typed name. The focus therefore lands on a child
// of it, and the tests check that with IsChild instead of comparing handles.
enum : int { kModule = 1066, kAlias = 1067, kLines = 1074, kSet = 1137 };

// The highest digit sets the count, not how many arguments are used: %sA3% alone declares sA1 to
// sA3. Only one digit after sA is read, so %sA12% counts as 1. %sAx%, %sAway%, %sA0% and an sA at
// the very end of the text add nothing.
TEST(ScriptAliasesSource, TheHeadDeclaresEveryArgumentUpToTheHighestSingleDigit)
{
    struct Case {
        const char* lines;
        int arguments;
        const char* head;
    };
    const Case cases[] = {
        {"/msg %sC% Hello", 0, "Greet <>"},
        {"/msg %sC% %sA1%", 1, "Greet <sA1 >"},
        {"/msg %sA3% hi", 3, "Greet <sA1,sA2,sA3 >"},
        {"/me %sA12% times", 1, "Greet <sA1 >"},
        {"/away %sAway% back", 0, "Greet <>"},
        {"/msg %sA2% %sAx% %sA0%", 2, "Greet <sA1,sA2 >"},
        {"/echo ends in %sA", 0, "Greet <>"},
        {"/echo %sA9%", 9, "Greet <sA1,sA2,sA3,sA4,sA5,sA6,sA7,sA8,sA9 >"},
    };
    for (const Case& c : cases) {
        // Starts at a value that no row expects, so the rows with 0 arguments also prove that
        // MakeSource sets it.
        int arguments = -1;
        const CString source = CScriptAliases::MakeSource("Greet", c.lines, arguments);
        EXPECT_EQ(arguments, c.arguments) << c.lines;
        EXPECT_EQ(source, CString("// This is an automatically-generated alias\r\n"
                                  "// If you modify it in Editor, DELETE THESE 2 LINES.\r\n") +
                              c.head + "\r\n{\r\n" + c.lines + "\r\n}")
            << c.lines;
        EXPECT_TRUE(CScriptAliases::IsAlias(source));
    }
}

// The lines run from the opening brace of the function to the last brace in the source. Stopping
// at the first closing brace would cut the second sample at "{a}".
TEST(ScriptAliasesSource, TheLinesReadBackAsTheyWereWrittenBracesIncluded)
{
    for (const char* lines : {"/echo hi\r\n", "/echo {a} b\r\n/echo }\r\n", "/msg %sC% x\r\n/msg %sN% y\r\n"}) {
        int arguments = 0;
        EXPECT_EQ(CScriptAliases::LinesOf(CScriptAliases::MakeSource("Greet", lines, arguments)), lines);
    }
    // A last line without its line end gets one.
    int arguments = 0;
    EXPECT_EQ(CScriptAliases::LinesOf(CScriptAliases::MakeSource("Greet", "/echo }", arguments)), "/echo }\r\n");
    // The same shape without the two leading comment lines is an ordinary function, so deleting
    // those lines is what takes a function off the aliases page.
    EXPECT_FALSE(CScriptAliases::IsAlias("Greet <>\r\n{\r\n/echo hi\r\n}"));
}

// Every test starts with two modules. User holds Helper, an ordinary function, and Hello, a
// compiled alias, so its function count starts at 2. Other is empty. Tests that count functions or
// list aliases rely on this.
class ScriptAliasesTest : public ScriptWindowTestBed {
protected:
    ScriptAliasesTest()
    {
        user = &AddModule("User", {{"Helper", "Helper <>\r\n{\r\n/echo help\r\n}\r\n", true}});
        int arguments = 0;
        ScriptFunction* old = user->AddFunction("Hello");
        old->SetSource(CScriptAliases::MakeSource("Hello", "/echo hello there\r\n", arguments));
        EXPECT_TRUE(Compile(*user, *old));
        AddModule("Other", {});
    }
    // The page with a module chosen.
    DialogDriver Choose(const char* module)
    {
        // The alias and lines boxes stay disabled until a module is selected, so a test that types
        // into them has to come through here first.
        OpenOn(CScriptWindow::AliasesPage);
        DialogDriver page = Page();
        page.SelectString(kModule, module);
        return page;
    }
    // Types a name and moves on to the lines, as the user leaves the name.
    void Name(DialogDriver& page, const char* name)
    {
        // Setting the text moves no focus, and the page acts on a name when the focus leaves it.
        // The focus therefore has to enter the name before the text is set and go to the lines
        // afterwards. Pumping then lets waiting messages run before the test looks at the page.
        SetFocus(page.Item(kAlias));
        page.SetText(kAlias, name);
        SetFocus(page.Item(kLines));
        PumpPending();
    }

    // Points into the module that the constructor adds first. It is kept while Other is added, so
    // it depends on modules staying at their address.
    ScriptModule* user = nullptr;
};

TEST_F(ScriptAliasesTest, ChoosingAModuleListsOnlyItsAliases)
{
    OpenOn(CScriptWindow::AliasesPage);
    DialogDriver page = Page();
    for (int id : {kAlias, kLines, kSet}) EXPECT_FALSE(page.Enabled(id)) << id;
    page.SelectString(kModule, "User");
    EXPECT_EQ(page.Items(kAlias), (std::vector<CString>{"Hello"}));
    EXPECT_EQ(page.Text(kAlias), "");
    EXPECT_TRUE(page.Enabled(kAlias));
    EXPECT_TRUE(page.Enabled(kLines));
    // Set is enabled by unset changes alone. Neither choosing a module nor loading an alias counts
    // as one, so it stays disabled here and after Hello is selected below.
    EXPECT_FALSE(page.Enabled(kSet));

    page.SelectString(kAlias, "Hello");
    EXPECT_EQ(page.Text(kLines), "/echo hello there\r\n");
    EXPECT_FALSE(page.Enabled(kSet));
    page.SelectString(kModule, "Other");
    EXPECT_TRUE(page.Items(kAlias).empty());
}

TEST_F(ScriptAliasesTest, SetMakesACompiledFunctionWithTheArgumentsAsParameters)
{
    DialogDriver page = Choose("User");
    Name(page, "Greet");
    // sA2 comes before sA1 in the text, yet the head must declare them in numeric order. The last
    // line ends in a brace and has no line end, so Set has to add one before the function's own
    // closing brace.
    page.SetText(kLines, "/msg %sC% Hello %sA2%, from %sA1%\r\n/me waves }");
    EXPECT_TRUE(page.Enabled(kSet));
    page.Click(kSet);
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_FALSE(page.Enabled(kSet));

    ScriptFunction* greet = Find(*user, "Greet");
    ASSERT_NE(greet, nullptr);
    EXPECT_TRUE(greet->IsCompiled());
    EXPECT_EQ(greet->GetSource(),
              "// This is an automatically-generated alias\r\n// If you modify it in Editor, DELETE THESE 2 LINES.\r\n"
              "Greet <sA1,sA2 >\r\n{\r\n/msg %sC% Hello %sA2%, from %sA1%\r\n/me waves }\r\n}");
    // The parameters become the compiled function's local variables. Two of them means that sA1
    // and sA2 were declared and %sC% was not.
    EXPECT_EQ(greet->GetLocalVariables()->GetCount(), 2);
    EXPECT_GE(greet->GetLocalVariables()->FindName("sA2"), 0);
    EXPECT_TRUE(user->IsChanged());
    EXPECT_EQ(page.Items(kAlias), (std::vector<CString>{"Hello", "Greet"}));
    EXPECT_EQ(page.Text(kAlias), "Greet");
    EXPECT_EQ(page.Focus(), page.Item(kLines));

    // Chosen again, the whole text comes back, the brace in the last line too.
    page.SelectString(kAlias, "Hello");
    page.SelectString(kAlias, "Greet");
    EXPECT_EQ(page.Text(kLines), "/msg %sC% Hello %sA2%, from %sA1%\r\n/me waves }\r\n");

    // Set again replaces the function, not adds another.
    page.SetText(kLines, "/me waves");
    page.Click(kSet);
    // Helper, Hello and Greet make 3; a second Greet would make 4. The new line uses no %sA
    // argument, so the rewritten head is "Greet <>" and the local variables drop from 2 to 0.
    EXPECT_EQ(user->GetFunctionCount(), 3);
    EXPECT_EQ(Find(*user, "Greet")->GetLocalVariables()->GetCount(), 0);
}

// The command processor with its built-in commands, as scripts and typed lines reach it.
struct Commands {
    // Points the globals at this object's members, so the object must outlive every command run
    // and only one may exist at a time. The word check reads g_commandProcessor when it is called,
    // not when it is set.
    Commands()
    {
        auto* group = new CommandGroup;
        AddBuiltInCommands(*group);
        processor.InsertGroup(group, 0);
        g_commandProcessor = &processor;
        g_systemVariables = &system;
        g_isCommandWord = [](const CString& word) { return g_commandProcessor->IsCommand(word) != FALSE; };
    }
    ~Commands()
    {
        // The word check goes first because it dereferences g_commandProcessor. The members are
        // destroyed after this body, so no global is left pointing at a dead one.
        g_isCommandWord = nullptr;
        g_systemVariables = nullptr;
        g_commandProcessor = nullptr;
    }
    CommandProcessor processor;
    SystemVariables system;
    FakeNetworkWindow network;
};

// The first word after the command goes to sA1 and the last parameter takes the rest: "#kestrin"
// and "Bob and Carl". The sent lines have a blank between the value of sA1 and the colon although
// the alias has none there.
TEST_F(ScriptAliasesTest, TheAliasRunsWhenItsNameIsTypedWithItsArguments)
{
    Commands commands;
    DialogDriver page = Choose("User");
    Name(page, "Greet");
    page.SetText(kLines, "/raw PRIVMSG %sA1%:Hello %sA2%\r\n/raw NOTICE %sA1%:{and} that is all");
    page.Click(kSet);
    EXPECT_TRUE(boxes.Shown().empty());

    COutputBuffer discard;
    commands.processor.ProcessLine("/greet #kestrin Bob and Carl", "", "", &discard);
    EXPECT_EQ(commands.network.lines,
              (std::vector<std::string>{"PRIVMSG #kestrin :Hello Bob and Carl", "NOTICE #kestrin :{and} that is all"}));
}

// The second line lacks its slash, so compiling fails. The function is added with its source all
// the same, uncompiled, so the user's text is not lost and can be corrected.
TEST_F(ScriptAliasesTest, LinesThatDoNotCompileAreStillKeptAndSaySo)
{
    DialogDriver page = Choose("User");
    Name(page, "Broken");
    page.SetText(kLines, "/echo fine\r\nnot a command");
    boxes.ExpectBox(IDOK);
    page.Click(kSet);
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{
        "An error was detected during compilation. Make sure you start each line with a / and do not include any "
        "other lines."}));
    ScriptFunction* broken = Find(*user, "Broken");
    ASSERT_NE(broken, nullptr);
    EXPECT_FALSE(broken->IsCompiled());
    EXPECT_EQ(CScriptAliases::LinesOf(broken->GetSource()), "/echo fine\r\nnot a command\r\n");
}

TEST_F(ScriptAliasesTest, NamesAreCheckedWhenLeftAndWhenSet)
{
    struct Case {
        const char* name;
        const char* caption;  // null: accepted
        const char* text;
    };
    const char* const invalid =
        "No characters are permitted inside an alias name except letters and numbers. The first character must be "
        "an upper-case letter.";
    // Each refused name is tried twice, once by leaving it and once by clicking Set. "Caf\xe9"
    // shows that a letter outside ASCII is refused too. Helper is refused because it exists but is
    // not an alias.
    const Case cases[] = {
        {"", "Function name required", "You must enter a function name."},
        {"greet", "Invalid function name", invalid},
        {"Two words", "Invalid function name", invalid},
        {"Caf\xe9", "Invalid function name", invalid},
        {"9Lives", "Invalid function name", invalid},
        {"Helper", "Invalid function name",
         "That function name is in use by another script function. Choose another name for your alias."},
        // A typed command finds its function without regard to case.
        {"HELPER", "Invalid function name",
         "That function name is in use by another script function. Choose another name for your alias."},
        {"G2", nullptr, nullptr},
        {"Zap99x", nullptr, nullptr},
    };
    DialogDriver page = Choose("User");
    for (const Case& c : cases) {
        // Left for the lines.
        std::size_t before = boxes.Shown().size();
        // The answer has to be queued before the focus moves, because the box opens while the page
        // handles the name being left.
        if (c.caption)
            boxes.ExpectBox(IDOK);
        SetFocus(page.Item(kAlias));
        page.SetText(kAlias, c.name);
        SetFocus(page.Item(kSet));
        PumpPending();
        if (!c.caption) {
            EXPECT_EQ(boxes.Shown().size(), before) << c.name;
            // An accepted name skips the Set half, so no row adds a function and the count of 2
            // holds for the whole table.
            continue;
        }
        ASSERT_EQ(boxes.Shown().size(), before + 1) << c.name;
        EXPECT_EQ(boxes.Shown().back().caption, c.caption);
        EXPECT_EQ(boxes.Shown().back().text, c.text);
        EXPECT_TRUE(::IsChild(page.Item(kAlias), page.Focus())) << "the name takes the focus back: " << c.name;

        // Set with the name as it is makes nothing and keeps the lines.
        page.SetText(kLines, "/echo kept");
        before = boxes.Shown().size();
        boxes.ExpectBox(IDOK);
        page.Click(kSet);
        // Exactly one more box: a click on Set reports a bad name once, not once for leaving the
        // name and again for setting it.
        EXPECT_EQ(boxes.Shown().size(), before + 1) << c.name;
        EXPECT_EQ(page.Text(kLines), "/echo kept");
        EXPECT_TRUE(page.Enabled(kSet));
        EXPECT_EQ(user->GetFunctionCount(), 2) << c.name;
    }
}

TEST_F(ScriptAliasesTest, LeavingTheNameOfAnAliasLoadsItButNotOverWhatWasTypedForIt)
{
    DialogDriver page = Choose("User");
    Name(page, "Hello");
    EXPECT_EQ(page.Text(kLines), "/echo hello there\r\n");
    page.SetText(kLines, "/echo hello again\r\n");
    // Back to the name and on again without changing it: the typed lines stay.
    SetFocus(page.Item(kAlias));
    SetFocus(page.Item(kLines));
    PumpPending();
    EXPECT_EQ(page.Text(kLines), "/echo hello again\r\n");
    // Loading the alias again would have replaced the typed lines and, with no unset change left,
    // disabled Set.
    EXPECT_TRUE(page.Enabled(kSet));
    EXPECT_TRUE(boxes.Shown().empty());
}

// With the name still empty, moving to the lines sends the focus back to the name quietly, without
// a message box.
TEST_F(ScriptAliasesTest, TheLinesWaitForANameFirst)
{
    DialogDriver page = Choose("User");
    SetFocus(page.Item(kLines));
    PumpPending();
    EXPECT_TRUE(::IsChild(page.Item(kAlias), page.Focus()));
    EXPECT_TRUE(boxes.Shown().empty());
}

// Three ways out are tried with unset lines: another module, another page and closing the window.
// Answering No must leave everything as it was, and the question says "module" for the first and
// "window" for the other two.
TEST_F(ScriptAliasesTest, UnsetChangesAreAskedAboutOnEverySwitch)
{
    DialogDriver page = Choose("User");
    page.SelectString(kAlias, "Hello");
    page.SetText(kLines, "/echo changed");

    const char* const question =
        "You have made changes to this alias. Switching to a different %s, without first clicking Set, will lose "
        "these changes.\n\nAre you sure you want to lose your changes?";
    auto asked = [&](const char* what) {
        CString text;
        text.Format(question, what);
        return std::string(text.c_str());
    };
    boxes.ExpectBox(IDNO);
    page.SelectString(kModule, "Other");
    EXPECT_EQ(page.Text(kModule), "User");
    EXPECT_EQ(page.Text(kLines), "/echo changed");

    boxes.ExpectBox(IDNO);
    EXPECT_FALSE(g_scriptWindow->GetSheet().SetActivePage(CScriptWindow::EditorPage));
    EXPECT_EQ(ActivePage(), CScriptWindow::AliasesPage);

    boxes.ExpectBox(IDNO);
    g_scriptWindow->SendMessage(WM_CLOSE);
    PumpPending();
    // The pointer still being set shows that the refused close left the window open.
    EXPECT_NE(g_scriptWindow, nullptr);
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{asked("module"), asked("window"), asked("window")}));
    EXPECT_EQ(boxes.Shown()[0].caption, "Confirmation");

    boxes.ExpectBox(IDYES);
    page.SelectString(kModule, "Other");
    EXPECT_EQ(page.Text(kModule), "Other");
    EXPECT_EQ(Find(*user, "Hello")->GetSource().Find("changed"), -1) << "nothing was set";
}

// Picking Hello in the list has already changed the name when the question appears. If No kept the
// lines but left the name at Hello, the next Set would write Greet's lines over Hello.
TEST_F(ScriptAliasesTest, KeepingUnsetLinesForANewNameKeepsThatNameSoSetCannotOverwriteTheOldAlias)
{
    DialogDriver page = Choose("User");
    page.SelectString(kAlias, "Hello");
    Name(page, "Greet");
    page.SetText(kLines, "/echo greetings\r\n");

    boxes.ExpectBox(IDNO);
    page.SelectString(kAlias, "Hello");
    EXPECT_EQ(page.Text(kAlias), "Greet");
    EXPECT_EQ(page.Text(kLines), "/echo greetings\r\n");
    page.Click(kSet);
    EXPECT_EQ(CScriptAliases::LinesOf(Find(*user, "Hello")->GetSource()), "/echo hello there\r\n");
    ASSERT_NE(Find(*user, "Greet"), nullptr);
    EXPECT_EQ(CScriptAliases::LinesOf(Find(*user, "Greet")->GetSource()), "/echo greetings\r\n");
}

// Names match without regard to case. HELLO finds an alias, so it is loaded under its stored
// spelling, whereas HELPER in the table above is refused because it matches an ordinary function.
TEST_F(ScriptAliasesTest, AnAliasNamedInOtherCapitalsIsThatAliasAndSetReplacesIt)
{
    Commands commands;
    DialogDriver page = Choose("User");
    Name(page, "HELLO");
    EXPECT_EQ(page.Text(kAlias), "Hello");
    EXPECT_EQ(page.Text(kLines), "/echo hello there\r\n");
    page.SetText(kLines, "/raw PRIVMSG #a :hello again");
    page.Click(kSet);
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_EQ(page.Items(kAlias), (std::vector<CString>{"Hello"}));

    // Set with the name typed in other capitals and not left first: still the one alias.
    Name(page, "Hello");
    SetFocus(page.Item(kAlias));
    page.SetText(kAlias, "HeLLo");
    page.SetText(kLines, "/raw PRIVMSG #a :hello at last");
    page.Click(kSet);
    PumpPending();
    EXPECT_TRUE(boxes.Shown().empty());
    // Still Helper and Hello. Treating "HeLLo" as a new name would have made 3 and left two
    // functions that answer to /hello.
    EXPECT_EQ(user->GetFunctionCount(), 2);

    COutputBuffer discard;
    commands.processor.ProcessLine("/hello", "", "", &discard);
    // One sent line, with the last text, shows that the second Set replaced the body of the first
    // and that the command runs the newly compiled function.
    EXPECT_EQ(commands.network.lines, std::vector<std::string>{"PRIVMSG #a :hello at last"});
}

}  // namespace
