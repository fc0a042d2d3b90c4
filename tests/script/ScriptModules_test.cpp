/*
 * Drives the script-modules page and its helper dialogs as a user would and checks both what the
 * controls show and what the modules hold afterwards. The fixture sets up three modules in a fixed
 * order, and the tests pick them by list line. A click that opens a message box, dialog or file
 * dialog runs it to its end before returning, so a test queues the answers first and inspects what
 * was shown afterwards. Some tests go round the page and call the move, icon-reading or extension
 * code directly. A few point globals at local objects for the length of a test and clear them
 * again.
 */
#include "script/ScriptModules.h"

#include "base/File.h"
#include "display/headless/HeadlessDisplay.h"
#include "gfx/Surface.h"

#include "dcc/SCControl.h"
#include "dcc/SCPlugIn.h"
#include "script/MoveFunctionDlg.h"
#include "script/NewModuleDlg.h"
#include "script/ParseTree.h"
#include "script/Reaction.h"
#include "script/ReactionList.h"
#include "script/ScriptContext.h"
#include "script/ScriptGrammar.h"
#include "script/ScriptFunction.h"
#include "script/ScriptPageTools.h"
#include "script/UserMenu.h"
#include "script/Variable.h"
#include "support/HeadlessBoxes.h"
#include "commands/CommandProcessor.h"
#include "support/CompiledFunction.h"
#include "support/PaneLines.h"
#include "support/Pump.h"
#include "support/ScriptPageHost.h"
#include "support/TempDir.h"
#include "windows/OutputBuffer.h"
#include "windows/OutputWnd.h"
#include "windows/RawBitmap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Ids are only unique within one dialog: 1076 is the module list on the page but the author edit
// in the new-module dialog, and 1077 is shared in the same way. Use an id only with the driver of
// the dialog it belongs to.
enum : int {
    kModules = 1076, kPlugIns = 1077, kInstall = 1096, kUninstall = 1097, kSetup = 1102, kName = 1103,
    kAuthor = 1104, kCopyright = 1105, kCreate = 1108, kSaveMenus = 1109, kSaveReactions = 1110, kFunctions = 1112,
    kPlugInSetup = 1216, kPlugInUninstall = 1217, kPlugInInstall = 1218,
    // The new-module dialog.
    kNewName = 1075, kNewAuthor = 1076, kNewCopyright = 1077, kSetIcon = 1078,
    // The move-functions dialog.
    kUserFunctions = 1048, kModuleFunctions = 1049, kToModule = 4, kToUser = 3,
};

using Lines = std::vector<CString>;

// The names come in table order, so comparing the result also checks that a moved function lands
// after the ones already there.
Lines FunctionNames(ScriptModule& module)
{
    Lines names;
    for (int i = 0; i < module.GetFunctionCount(); ++i)
        names.push_back(module.GetFunction(i)->GetName());
    return names;
}

// A headerless 48 x 48 picture: pixel i is (i, 2i, 3i) as red, green, blue, cut or padded to
// `bytes`.
std::string RawPicture(std::size_t bytes)
{
    // The loop adds whole pixels and may overshoot by up to two bytes, which the final resize cuts
    // off: for 100 bytes it writes 34 pixels, 102 bytes, and drops two. For 0 bytes it does not
    // run. A full picture is 48 * 48 * 3 = 6912 bytes.
    std::string data;
    for (int i = 0; data.size() < bytes; ++i) {
        data.push_back(char(i));
        data.push_back(char(2 * i));
        data.push_back(char(3 * i));
    }
    data.resize(bytes);
    return data;
}

class ScriptModulesTest : public ::testing::Test {
protected:
    ScriptModulesTest()
    {
        m_user = m_host.Modules().FindByName("User");
        m_tools = m_host.AddModule("Tools");
        m_tools->SetAuthor("Ann");
        m_tools->SetCopyright("2026");
        m_fixed = m_host.AddModule("Fixed");
        m_fixed->SetFixed(1);
    }

    // Opening is left to each test rather than done in the constructor, so that functions, icons,
    // menu items or plug-ins can be put in place before the page first reads them.
    DialogDriver Open()
    {
        m_host.Open<CScriptModules>();
        return m_host.Driver();
    }

    ScriptPageHost m_host;
    // Plain pointers to modules held by the host's module list. They are good only as long as the
    // list keeps those modules; the test that reloads the modules sets them to null.
    ScriptModule* m_user = nullptr;
    ScriptModule* m_tools = nullptr;
    ScriptModule* m_fixed = nullptr;
};

TEST_F(ScriptModulesTest, TheListShowsEachModuleWithItsAuthorAndCopyrightAndNothingIsSelected)
{
    DialogDriver page = Open();
    EXPECT_EQ(page.Items(kModules), (Lines{"User /  ()", "Tools / Ann (2026)", "Fixed /  ()"}));
    EXPECT_EQ(page.Selection(kModules), -1);
    EXPECT_EQ(page.Items(kPlugIns), Lines{});
    for (int id : {kPlugInUninstall, kPlugInSetup, kUninstall, kSetup, kFunctions, kName})
        EXPECT_FALSE(page.Enabled(id)) << id;
    EXPECT_TRUE(page.Enabled(kInstall));
    EXPECT_TRUE(page.Enabled(kCreate));
    EXPECT_TRUE(page.Enabled(kPlugInInstall));
}

TEST_F(ScriptModulesTest, PlugInsAreInstalledSetUpAndUninstalledFromTheirList)
{
    // This object is never handed to the page, yet the page's buttons change its count, so both
    // work on the same installed plug-ins.
    CSCControl plugIns;
    DialogDriver page = Open();
    HeadlessDialogs dialogs;
    // One click on Install brings up the tip and then the file dialog, so both answers must be
    // waiting before it.
    dialogs.ExpectDialog("For your information...", [](DialogDriver& d) { d.Click(IDOK); });
    dialogs.ExpectFileDialog(SC_GOOD);
    page.Click(kPlugInInstall);
    ASSERT_EQ(dialogs.FileDialogs().size(), 1u);
    EXPECT_EQ(dialogs.FileDialogs()[0].title, "Install");
    EXPECT_EQ(dialogs.FileDialogs()[0].filter, "Kestrin plug-ins (*.KestrinPlugIn)|*.KestrinPlugIn||");
    ASSERT_EQ(plugIns.GetCount(), 1);
    EXPECT_EQ(page.Items(kPlugIns), (Lines{"Test plug-in / tester ((c) nobody)"}));
    EXPECT_EQ(page.Selection(kPlugIns), 0);
    EXPECT_TRUE(page.Enabled(kPlugInUninstall));
    EXPECT_TRUE(page.Enabled(kPlugInSetup));
    // It has no Setup export: the button calls nothing.
    page.Click(kPlugInSetup);
    HeadlessBoxes boxes;
    // The same button is tried with No and then with Yes: the first answer must leave the count at
    // 1, the second bring it to 0 and empty the list.
    boxes.ExpectBox(IDNO);
    page.Click(kPlugInUninstall);
    EXPECT_EQ(boxes.Shown().back().caption, "Confirm uninstall");
    EXPECT_EQ(plugIns.GetCount(), 1);
    boxes.ExpectBox(IDYES);
    page.Click(kPlugInUninstall);
    EXPECT_EQ(plugIns.GetCount(), 0);
    EXPECT_EQ(page.Items(kPlugIns), Lines{});
    EXPECT_FALSE(page.Enabled(kPlugInUninstall));
    EXPECT_FALSE(page.Enabled(kPlugInSetup));
}

// The list is filled again whenever the page shows; the line chosen stays chosen.
TEST_F(ScriptModulesTest, FillingThePlugInListAgainKeepsTheChosenLine)
{
    CSCControl plugIns;
    ASSERT_TRUE(plugIns.Install(SC_GOOD));
    ASSERT_TRUE(plugIns.Install(SC_TWIN));
    DialogDriver page = Open();
    page.Select(kPlugIns, 1);
    plugIns.FillList(*static_cast<CListBox*>(CWnd::FromHandle(page.Item(kPlugIns))));
    EXPECT_EQ(page.Items(kPlugIns), (Lines{"Test plug-in / tester ((c) nobody)", "Test twin / tester ((c) nobody)"}));
    EXPECT_EQ(page.Selection(kPlugIns), 1);
}

// A command word is offered to the modules first, then to the plug-ins, then to the built-in
// commands: a module's function of a plug-in command's name takes it.
TEST_F(ScriptModulesTest, AModulesFunctionTakesACommandWordBeforeAPlugInOfThatCommand)
{
    CSCControl plugIns;
    ASSERT_TRUE(plugIns.Install(SC_GOOD));
    // The test plug-in exports a function that returns a log of what it was asked to run. It is
    // the only way here to see whether a command reached the plug-in.
    auto log = reinterpret_cast<const char* (*)()>(GetProcAddress(plugIns.GetPlugIn(0)->GetModule(), "TestLog"));
    ASSERT_NE(log, nullptr);
    CommandProcessor processor;
    CVariable words;
    // One string component followed by one integer, which the plug-in logs as "[word] 4".
    words.SetType("si");
    words.GetComponent(0).str = "word";
    words.GetComponent(1).num = 4;
    CVariable result;
    processor.Dispatch("Echo", &words, "", "", nullptr, &result);
    EXPECT_NE(std::string(log()).find("Echo [word] 4"), std::string::npos) << log();
    // The function has no source and no compiled body. Owning the name is enough to take the word,
    // even though there is nothing to run.
    m_tools->AddFunction("Echo");
    // Copied into a string, because the text behind the returned pointer belongs to the plug-in
    // and could change with the next command.
    const std::string before = log();
    processor.Dispatch("Echo", &words, "", "", nullptr, &result);
    EXPECT_EQ(log(), before) << "the plug-in ran a word a module's function owns";
}

TEST_F(ScriptModulesTest, OnlyAModuleThatIsNeitherUserNorFixedCanBeEditedAndUserCannotGo)
{
    // The Setup button depends on a function named after the module with "Setup" added. Only User
    // gets one here, so its line alone expects the button enabled, although the module cannot be
    // edited.
    m_user->AddFunction("UserSetup");
    DialogDriver page = Open();
    struct Case {
        int line;
        const char* name;
        bool editable, uninstall, setup;
    };
    // The three modules cover the different mixes: User can be neither edited nor removed, Tools
    // can be both, and Fixed can be removed but not edited.
    for (const Case& c : {Case{0, "User", false, false, true}, Case{1, "Tools", true, true, false},
                          Case{2, "Fixed", false, true, false}}) {
        page.Select(kModules, c.line);
        EXPECT_EQ(page.Text(kName), c.name);
        for (int id : {kName, kAuthor, kCopyright, kFunctions, kSaveMenus, kSaveReactions})
            EXPECT_EQ(page.Enabled(id), c.editable) << c.name << " " << id;
        EXPECT_EQ(page.Enabled(kUninstall), c.uninstall) << c.name;
        EXPECT_EQ(page.Enabled(kSetup), c.setup) << c.name;
    }
    EXPECT_EQ(page.Text(kCopyright), "");
    page.Select(kModules, 1);
    EXPECT_EQ(page.Text(kAuthor), "Ann");
    EXPECT_EQ(page.Text(kCopyright), "2026");
}

TEST_F(ScriptModulesTest, AuthorAndCopyrightEditsAreStoredAsTheyAreTyped)
{
    DialogDriver page = Open();
    page.Select(kModules, 1);
    // No button is pressed after typing: each change of the text must reach the module by itself
    // and rewrite its list line without losing the selection.
    page.SetText(kAuthor, "Bo");
    page.SetText(kCopyright, "(c) 2027");
    EXPECT_EQ(m_tools->GetAuthor(), "Bo");
    EXPECT_EQ(m_tools->GetCopyright(), "(c) 2027");
    EXPECT_EQ(page.Items(kModules)[1], "Tools / Bo ((c) 2027)");
    EXPECT_EQ(page.Selection(kModules), 1);
    // Another module's texts are not touched by showing it.
    page.Select(kModules, 0);
    EXPECT_EQ(m_user->GetAuthor(), "");
    EXPECT_EQ(m_tools->GetAuthor(), "Bo");
}

TEST_F(ScriptModulesTest, ANameIsStoredOnlyWhenTheNewModuleRulesAllowIt)
{
    DialogDriver page = Open();
    page.Select(kModules, 1);
    struct Case {
        const char* typed;
        const char* stored;
    };
    // The cases run in order on one module, so a refused name must leave the last accepted one,
    // "Toolbox 2". Refused are the reserved "User", "-- !" with no letter or digit, "Fixed"
    // because another module has it, and the empty name. "user" is accepted, so the check against
    // "User" heeds case.
    for (const Case& c : {Case{"Toolbox 2", "Toolbox 2"}, Case{"User", "Toolbox 2"}, Case{"-- !", "Toolbox 2"},
                          Case{"Fixed", "Toolbox 2"}, Case{"", "Toolbox 2"}, Case{"user", "user"}}) {
        page.SetText(kName, c.typed);
        EXPECT_EQ(m_tools->GetName(), c.stored) << c.typed;
    }
    EXPECT_EQ(page.Items(kModules)[1], "user / Ann (2026)");
    EXPECT_EQ(m_host.Modules().FindByName("Fixed"), m_fixed);
}

TEST_F(ScriptModulesTest, LeavingTheNameEditWithAForbiddenNameSaysWhyAndShowsTheStoredName)
{
    DialogDriver page = Open();
    page.Select(kModules, 1);
    ::SetFocus(page.Item(kName));
    page.SetText(kName, "User");
    HeadlessBoxes boxes;
    // The box is queued after the typing because typing a forbidden name shows nothing; it is the
    // focus moving to the author edit that brings the message.
    boxes.ExpectBox(IDOK);
    ::SetFocus(page.Item(kAuthor));
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].caption, "Name invalid");
    // The mask leaves only the icon bits, so the buttons of the box do not matter to this check.
    EXPECT_EQ(boxes.Shown()[0].type & MB_ICONMASK, UINT(MB_ICONSTOP));
    EXPECT_EQ(page.Text(kName), "Tools");
    EXPECT_EQ(m_tools->GetName(), "Tools");
}

TEST_F(ScriptModulesTest, UninstallAsksFirstAndNoKeepsTheModule)
{
    DialogDriver page = Open();
    page.Select(kModules, 1);
    HeadlessBoxes boxes;
    boxes.ExpectBox(IDNO);
    page.Click(kUninstall);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].caption, "Uninstall confirmation");
    EXPECT_EQ(boxes.Shown()[0].text,
              "When you remove a script module, you can't use any of the functions it provided, and any menu items or "
              "reactions that are owned by the module will be deleted.\n\nAre you sure you want to remove the module?");
    EXPECT_EQ(boxes.Shown()[0].type, UINT(MB_YESNO | MB_ICONQUESTION));
    // After No the count is unchanged and the line is still selected, so the user can carry on
    // with the same module.
    EXPECT_EQ(m_host.Modules().GetCount(), 3);
    EXPECT_EQ(page.Selection(kModules), 1);
}

TEST_F(ScriptModulesTest, ShortenedExtensionsAreCompletedWithoutRegardToCase)
{
    struct Case {
        const char* path;
        const char* completed;
    };
    // Only an extension of exactly the first three letters is completed, and the letters typed are
    // kept: "KES" plus "trinModule" gives "KEStrinModule". Two letters, four letters, a full
    // extension, or a file name "kes" with no dot are left as they are.
    for (const Case& c : {Case{"/m/tools.kes", "/m/tools.kestrinModule"}, Case{"/m/tools.KES", "/m/tools.KEStrinModule"},
                          Case{"/m/tools.KestrinModule", "/m/tools.KestrinModule"}, Case{"/m/tools.ke", "/m/tools.ke"},
                          Case{"/m/kes", "/m/kes"}, Case{"/m/tools.kest", "/m/tools.kest"}}) {
        EXPECT_EQ(CScriptModules::CompleteExtension(c.path, "KestrinModule"), c.completed) << c.path;
    }
}

TEST_F(ScriptModulesTest, MovingAFunctionIntoAModuleThatHasOneOfThatNameIsRefused)
{
    m_user->AddFunction("Greet")->SetSource("Greet source");
    m_user->AddFunction("Shared");
    // Differs from User's function only in capitals, which must still count as the same name in
    // both directions.
    m_tools->AddFunction("SHARED");
    DialogDriver page = Open();
    page.Select(kModules, 1);
    HeadlessBoxes boxes;
    // One box for each refused move: Shared into Tools, then SHARED into User.
    boxes.ExpectBox(IDOK);
    boxes.ExpectBox(IDOK);
    HeadlessDialogs dialogs;
    // The checks inside run while the dialog is open, during the click on the functions button
    // below. The checks after that click see the modules as the dialog left them.
    dialogs.ExpectDialog("Move Functions", [](DialogDriver& d) {
        EXPECT_EQ(d.Items(kUserFunctions), (Lines{"Greet", "Shared"}));
        EXPECT_EQ(d.Items(kModuleFunctions), (Lines{"SHARED"}));
        // With nothing selected in either list there is nothing to move, so both arrows start
        // disabled.
        EXPECT_FALSE(d.Enabled(kToModule));
        EXPECT_FALSE(d.Enabled(kToUser));
        d.Select(kUserFunctions, 1);
        EXPECT_TRUE(d.Enabled(kToModule));
        d.Click(kToModule);  // refused: Tools has SHARED
        EXPECT_EQ(d.Items(kUserFunctions), (Lines{"Greet", "Shared"}));
        d.Select(kUserFunctions, 0);
        d.Click(kToModule);
        EXPECT_EQ(d.Items(kUserFunctions), (Lines{"Shared"}));
        EXPECT_EQ(d.Items(kModuleFunctions), (Lines{"SHARED", "Greet"}));
        d.Select(kModuleFunctions, 0);
        d.Click(kToUser);  // refused: User has Shared
        d.Click(IDOK);
    });
    page.Click(kFunctions);
    EXPECT_EQ(FunctionNames(*m_user), (Lines{"Shared"}));
    EXPECT_EQ(FunctionNames(*m_tools), (Lines{"SHARED", "Greet"}));
    ScriptFunction* moved = m_tools->GetFunction(1);
    EXPECT_EQ(moved->GetSource(), "Greet source");
    EXPECT_EQ(moved->GetModule(), m_tools);
    ASSERT_EQ(boxes.Shown().size(), 2u);
    // The text names the existing function in the target's spelling first and then the one being
    // moved in its own, so the two boxes mirror each other.
    EXPECT_EQ(boxes.Shown()[0].text,
              "The module \"Tools\" already has a function called SHARED, so Shared can't be moved there. Rename or "
              "delete one of them first.");
    EXPECT_EQ(boxes.Shown()[1].text,
              "The module \"User\" already has a function called Shared, so SHARED can't be moved there. Rename or "
              "delete one of them first.");
}

TEST_F(ScriptModulesTest, SaveMenusAndSaveReactionsTakeBackOnlyWhatTheModuleOwns)
{
    UserMenu& menu = *m_host.Prefs().GetUserMenu(UserMenu::Background);
    // Menu items are added for Tools first and then User, the reactions below the other way round.
    // Code that picked by position instead of by owner would get one of the two wrong.
    for (unsigned owner : {m_tools->GetId(), m_user->GetId()}) {
        // Appending makes the new item the last one, so its index is the count less one in the
        // lines that fill it in.
        menu.AppendItem();
        menu.Name(menu.GetCount() - 1) = owner == m_tools->GetId() ? "Tools item" : "User item";
        menu.Function(menu.GetCount() - 1) = "/echo hi";
        menu.Owner(menu.GetCount() - 1) = int(owner);
    }
    ReactionList& reactions = *m_host.Prefs().GetReactions();
    for (unsigned owner : {m_user->GetId(), m_tools->GetId()}) {
        Reaction* reaction = reactions.Add(-1);
        reaction->m_owner = owner;
        reaction->m_action = owner == m_tools->GetId() ? "/echo tools" : "/echo user";
    }
    DialogDriver page = Open();
    page.Select(kModules, 1);

    page.Click(kSaveMenus);
    ASSERT_EQ(m_tools->GetMenuItems().size(), 1u);
    EXPECT_EQ(m_tools->GetMenuItems()[0].name, "Tools item");
    EXPECT_TRUE(m_tools->GetReactions().empty()) << "the reactions wait for their own button";

    page.Click(kSaveReactions);
    ASSERT_EQ(m_tools->GetReactions().size(), 1u);
    EXPECT_NE(m_tools->GetReactions()[0].Find("/echo tools"), -1) << m_tools->GetReactions()[0];
    // User also owns an item and a reaction, but only the selected module may take copies, so User
    // must still hold none.
    EXPECT_TRUE(m_user->GetMenuItems().empty());
    EXPECT_TRUE(m_user->GetReactions().empty());
}

// Compiled code names a module-wide variable by its number in its module's table; in the
// "User" module number 1 is another variable.
TEST_F(ScriptModulesTest, AMovedFunctionIsCompiledForItsNewModuleOrLeftUncompiled)
{
    // Neither CompileFunction nor Move is handed a grammar, so the global one is pointed at this
    // local. It is set back to null at the end, since the object dies with the test.
    ScriptGrammar grammar;
    g_scriptGrammar = &grammar;
    struct Case {
        bool userHasCount;  // as its variable number 2
        bool editedSince;   // the source changed after compiling
        bool compiled;
    };
    // First case: User has no iCount, so the source does not compile there. Second: it has one as
    // number 2, and the function is compiled anew. Third: the source no longer matches what was
    // compiled, so the function is left uncompiled although it could find its variable.
    for (const Case& c : {Case{false, false, false}, Case{true, false, true}, Case{true, true, false}}) {
        ScriptModule tools;
        // iCount is number 1 in Tools, while number 1 in User is iOther. Compiled code carried
        // over unchanged would therefore write 42 into iOther.
        tools.GetModuleVariables()->Add("iCount", 1);
        ScriptModule user;
        user.GetModuleVariables()->Add("iOther", 1);
        if (c.userHasCount)
            user.GetModuleVariables()->Add("iCount", 2);
        ScriptFunction& bump = *tools.AddFunction("Bump");
        bump.SetSource("Bump<> { iCount = 42; }");
        CString message;
        int position = 0;
        ASSERT_TRUE(CompileFunction(tools, bump, message, position)) << message;
        if (c.editedSince)
            bump.SetSource("Bump<> { iCount = 43; }");

        HeadlessBoxes boxes;
        // A function left uncompiled is still moved, and Move still returns true; the user is told
        // by a box. When it compiles for its new module there is no box.
        if (!c.compiled)
            boxes.ExpectBox(IDOK);
        ASSERT_TRUE(CMoveFunctionDlg::Move(tools, 0, user, nullptr));
        ScriptFunction* moved = user.GetFunction(0);
        EXPECT_EQ(moved->IsCompiled(), c.compiled);
        EXPECT_EQ(moved->GetSource(), c.editedSince ? "Bump<> { iCount = 43; }" : "Bump<> { iCount = 42; }");
        EXPECT_EQ(boxes.Shown().size(), c.compiled ? 0u : 1u);

        CVariable args[1];
        args[0].SetText(CString());
        CVariable result;
        COutputBuffer nowhere;
        // Called even when uncompiled, to show that nothing is written then. Output goes to a
        // buffer that the test does not read.
        moved->Call(args, CString(), CString(), &nowhere, &result);
        // Gives -1 when the module has no variable of that number, so a missing variable cannot
        // pass for one that still holds 0.
        auto value = [&](int id) {
            CVariable* v = nullptr;
            int access = 0;
            return user.GetModuleVariables()->GetById(id, &v, &access) ? v->GetInteger() : -1;
        };
        EXPECT_EQ(value(1), 0) << "another variable of the same number is left alone";
        if (c.userHasCount)
            EXPECT_EQ(value(2), c.compiled ? 42 : 0);
    }

    // A body without its source cannot be compiled again: it stays.
    ScriptModule tools;
    ScriptModule user;
    ASSERT_TRUE(AddCompiledFunction(grammar, tools, "Bare", "Bare <>\r\n{\r\n/echo hi\r\n}\r\n"));
    HeadlessBoxes boxes;
    boxes.ExpectBox(IDOK);
    // False here means that nothing moved: the function keeps its place and its compiled body in
    // the old module. In the loop above the function moved even when its code was dropped, because
    // its source went along.
    EXPECT_FALSE(CMoveFunctionDlg::Move(tools, 0, user, nullptr));
    EXPECT_EQ(FunctionNames(tools), (Lines{"Bare"}));
    EXPECT_TRUE(tools.GetFunction(0)->IsCompiled());
    EXPECT_EQ(user.GetFunctionCount(), 0);
    g_scriptGrammar = nullptr;
}

TEST_F(ScriptModulesTest, SetupRunsTheSelectedModulesOwnSetupFunctionIntoTheCurrentPane)
{
    // Left uncompiled on purpose: running it writes a complaint naming the function, and that line
    // shows both which function ran and that its output went to the current pane.
    m_tools->AddFunction("ToolsSetup");
    DialogDriver page = Open();
    COutputWnd pane(0);
    ASSERT_TRUE(pane.Create(RECT{0, 0, 300, 200}, m_host.Child(), 7));
    g_state.currentOutput = &pane;
    page.Select(kModules, 1);
    ASSERT_TRUE(page.Enabled(kSetup));
    page.Click(kSetup);
    // Cleared as soon as the setup function has run, because the pane is a local and the global
    // must not outlive it.
    g_state.currentOutput = nullptr;
    const std::vector<std::string> lines = PaneLines(pane);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("Attempt to call the function ToolsSetup which hasn't been compiled"), std::string::npos)
        << lines[0];
}

// "ToolsSetup" in a module that installs after Tools ("Tools!") would take the command word first.
TEST_F(ScriptModulesTest, SetupRunsTheSetupFunctionOfTheSelectedModuleNotALaterOneOfTheSameName)
{
    ScriptGrammar grammar;
    ScriptModule* later = m_host.AddModule("Tools!");
    // Both modules get the same function and a variable of the same number, so only the value of
    // iRan in each module tells which function ran.
    for (ScriptModule* module : {m_tools, later}) {
        module->GetModuleVariables()->Add("iRan", 1);
        ScriptFunction* setup = module->AddFunction("ToolsSetup");
        // Ties the compilation to this module's own variables, so that iRan in the source means
        // the variable added just above and not the one in the other module.
        ScriptContext context(int(module->GetId()), module->GetModuleVariables(), "ToolsSetup",
                              setup->GetLocalVariables());
        CString message;
        int position = 0;
        std::unique_ptr<ParseTree> tree;
        ASSERT_TRUE(grammar.Compile("ToolsSetup<> { iRan = 1; }", &context, message, position, tree)) << message.c_str();
        setup->SetCompiled(std::move(tree));
    }
    DialogDriver page = Open();
    page.Select(kModules, 1);
    page.Click(kSetup);
    auto ran = [](ScriptModule* module) {
        CVariable* value = nullptr;
        int access = 0;
        return module->GetModuleVariables()->GetById(1, &value, &access) ? value->GetInteger() : -1;
    };
    EXPECT_EQ(ran(m_tools), 1);
    EXPECT_EQ(ran(later), 0);
}

TEST_F(ScriptModulesTest, AnIconFileMustHoldAWhole48By48PictureAndIsReadAsRedGreenBlue)
{
    struct Case {
        std::size_t bytes;
        bool accepted;
        const char* error;
    };
    // The sizes lie around 48 * 48 * 3 = 6912 bytes. One byte less, or an empty file, is refused;
    // the 88 bytes beyond the picture in the 7000-byte file are ignored.
    for (const Case& c : {Case{6911, false, "Couldn't read sufficient data from file; ensure it really is a .raw graphic, "
                                            "48*48 in 24-bit colour with no header."},
                          Case{0, false, "Couldn't read sufficient data from file; ensure it really is a .raw graphic, "
                                         "48*48 in 24-bit colour with no header."},
                          Case{6912, true, nullptr}, Case{7000, true, nullptr}}) {
        m_host.Home().Write("pic.raw", RawPicture(c.bytes));
        HeadlessBoxes boxes;
        if (!c.accepted)
            boxes.ExpectBox(IDOK);
        std::unique_ptr<RawBitmap> icon = CNewModuleDlg::ReadIcon((m_host.Home() / "pic.raw").c_str(), nullptr);
        EXPECT_EQ(icon != nullptr, c.accepted) << c.bytes;
        if (!c.accepted) {
            ASSERT_EQ(boxes.Shown().size(), 1u);
            EXPECT_EQ(boxes.Shown()[0].text, c.error);
            EXPECT_EQ(boxes.Shown()[0].caption, "Set Icon error");
            continue;
        }
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->GetWidth(), 48);
        EXPECT_EQ(icon->GetHeight(), 48);
        EXPECT_TRUE(icon->IsTrueColour());
        // Pixel 100 (row 2, column 4): blue, green, red in the picture.
        const BYTE* pixel = icon->GetBits() + 2 * icon->GetStride() + 4 * 3;
        // The blue value of pixel 100 is 3 * 100 = 300, which wraps to 44 in a byte. The file
        // holds red first but the bitmap blue first, so the three values are expected in reverse
        // order.
        EXPECT_EQ(pixel[0], BYTE(300));
        EXPECT_EQ(pixel[1], BYTE(200));
        EXPECT_EQ(pixel[2], BYTE(100));
    }
    HeadlessBoxes boxes;
    boxes.ExpectBox(IDOK);
    // A file that cannot be opened gets its own message, different from the one for a file that is
    // too short.
    EXPECT_EQ(CNewModuleDlg::ReadIcon((m_host.Home() / "missing.raw").c_str(), nullptr), nullptr);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, "Failed to open or read file.");
}

TEST_F(ScriptModulesTest, TheNewModuleDialogRefusesBadNamesAndKeepsAGoodIconWhenAnotherFails)
{
    m_host.Home().Write("good.raw", RawPicture(6912));
    m_host.Home().Write("short.raw", RawPicture(100));
    m_host.Prefs();
    HeadlessBoxes boxes;
    // Answers are used in order: the icon error comes first, then one box for each of the three
    // refused names. The check on the captions at the end therefore starts at index 1.
    boxes.ExpectBox(IDOK);  // short.raw
    for (int refused = 0; refused < 3; ++refused)
        boxes.ExpectBox(IDOK);
    HeadlessDialogs dialogs;
    dialogs.ExpectDialog("Create new module", [&](DialogDriver& d) {
        // Queued from inside the dialog's handler, since the two file dialogs open on top of it:
        // the first click picks the good file, the second the short one.
        dialogs.ExpectFileDialog((m_host.Home() / "good.raw").c_str());
        dialogs.ExpectFileDialog((m_host.Home() / "short.raw").c_str());
        d.Click(kSetIcon);
        d.Click(kSetIcon);
        d.SetText(kNewAuthor, "Cy");
        d.SetText(kNewCopyright, "free");
        // A reserved name, one already installed, and one with no letter or digit. OK must leave
        // the dialog open with the focus back on the name, otherwise the next round would have
        // nothing to type into.
        for (const char* refused : {"User", "Tools", "!?"}) {
            d.SetText(kNewName, refused);
            d.Click(IDOK);
            EXPECT_EQ(d.Focus(), d.Item(kNewName)) << refused;
        }
        d.SetText(kNewName, "My module 2");
        d.Click(IDOK);
    });
    CNewModuleDlg dialog;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.m_name, "My module 2");
    EXPECT_EQ(dialog.m_author, "Cy");
    EXPECT_EQ(dialog.m_copyright, "free");
    ASSERT_NE(dialog.m_icon, nullptr) << "the failed second icon lost the first";
    // Each pixel takes three bytes with red last, so bytes 2 and 5 are the red values of pixels 0
    // and 1, which are 0 and 1 in the test picture.
    EXPECT_EQ(dialog.m_icon->GetBits()[2], BYTE(0));
    EXPECT_EQ(dialog.m_icon->GetBits()[5], BYTE(1));
    ASSERT_EQ(dialogs.FileDialogs().size(), 2u);
    EXPECT_EQ(dialogs.FileDialogs()[0].title, "Set icon");
    EXPECT_EQ(dialogs.FileDialogs()[0].filter, "24-bit raw graphics (*.raw)|*.raw||");
    EXPECT_EQ(dialogs.FileDialogs()[0].defaultExt, "raw");
    const std::vector<HeadlessBox> shown = boxes.Shown();
    ASSERT_EQ(shown.size(), 4u);
    for (std::size_t i = 1; i < 4; ++i)
        EXPECT_EQ(shown[i].caption, "Name invalid");
}

TEST_F(ScriptModulesTest, CreatingAskWhereToSaveAndAddsTheDescribedModuleSelected)
{
    DialogDriver page = Open();
    HeadlessDialogs dialogs;
    dialogs.ExpectDialog("Create new module", [](DialogDriver& d) {
        d.SetText(kNewName, "Chat helper!");
        d.SetText(kNewAuthor, "Di");
        d.SetText(kNewCopyright, "mine");
        d.Click(IDOK);
    });
    // The shortened extension is completed before the module gets its file: "kes" plus
    // "trinModule" gives the "helper.kestrinModule" expected below.
    dialogs.ExpectFileDialog((m_host.Home() / "helper.kes").c_str());
    page.Click(kCreate);
    ASSERT_EQ(dialogs.FileDialogs().size(), 1u);
    const FileDialogRequest& save = dialogs.FileDialogs()[0];
    EXPECT_FALSE(save.open);
    EXPECT_EQ(save.title, "Save New Module As");
    // The suggested file name is the module's name without its blank and exclamation mark, while
    // the module itself keeps "Chat helper!" in full.
    EXPECT_EQ(save.fileName, "Chathelper.KestrinModule");
    EXPECT_EQ(save.defaultExt, "KestrinModule");
    EXPECT_EQ(save.filter, "Kestrin script modules (*.KestrinModule)|*.KestrinModule||");
    ASSERT_EQ(m_host.Modules().GetCount(), 4);
    ScriptModule* made = m_host.Modules().GetModule(3);
    EXPECT_EQ(made->GetName(), "Chat helper!");
    EXPECT_EQ(made->GetAuthor(), "Di");
    EXPECT_EQ(made->GetCopyright(), "mine");
    EXPECT_EQ(m_host.Modules().GetFileName(3), "helper.kestrinModule");
    // The new module is added after the three of the fixture and becomes the selected line, ready
    // for editing.
    EXPECT_EQ(page.Selection(kModules), 3);
    EXPECT_EQ(page.Text(kName), "Chat helper!");
    EXPECT_TRUE(page.Enabled(kName));
}

TEST_F(ScriptModulesTest, ANewModuleIsNotPutInTheFileOfAnInstalledOne)
{
    DialogDriver page = Open();
    // File names are found without regard to case: other capitals are the same file.
    for (const char* file : {"Tools.KestrinModule", "tools.kestrinmodule", "TOOLS.kes"}) {
        // Fresh boxes and dialogs in each round keep the counts separate, so exactly one box is
        // expected for each file name. The page stays open across the rounds and must cope with
        // the repeated refusals.
        HeadlessBoxes boxes;
        boxes.ExpectBox(IDOK);
        HeadlessDialogs dialogs;
        dialogs.ExpectDialog("Create new module", [](DialogDriver& d) {
            d.SetText(kNewName, "Second");
            d.Click(IDOK);
        });
        // "TOOLS.kes" collides only once its extension has been completed, so the comparison with
        // installed files has to come after that step.
        dialogs.ExpectFileDialog((m_host.Home() / file).c_str());
        page.Click(kCreate);
        EXPECT_EQ(m_host.Modules().GetCount(), 3) << file;
        ASSERT_EQ(boxes.Shown().size(), 1u) << file;
        EXPECT_NE(boxes.Shown()[0].text.Find("already holds the installed module \"Tools\""), -1)
            << boxes.Shown()[0].text;
    }
}

TEST_F(ScriptModulesTest, EditingATextMarksTheModuleChanged)
{
    // The module is written to a scratch folder only to clear its flags; its own file in the
    // host's folder is not the target.
    TempDir files;
    {
        CFile out;
        ASSERT_TRUE(out.Open((files / "tools").c_str(), CFile::modeCreate | CFile::modeWrite));
        m_tools->Write(out);  // clears the changed flags
    }
    ASSERT_FALSE(m_tools->IsChanged());
    DialogDriver page = Open();
    // Filling an edit sends the same change notice as typing in it, so showing a module must not
    // be taken for an edit by the user.
    page.Select(kModules, 1);
    EXPECT_FALSE(m_tools->IsChanged()) << "showing a module changes nothing";
    page.SetText(kCopyright, "(c) 2027");
    EXPECT_TRUE(m_tools->IsChanged());
}

TEST_F(ScriptModulesTest, InstallShowsTheTipAsksForTheFileCompletesItsExtensionAndSelectsTheModule)
{
    ScriptModule made;
    made.SetName("Greeter");
    {
        // The block ends the file's life and so closes it before the page tries to read it.
        CFile out;
        ASSERT_TRUE(out.Open((m_host.Home() / "greeter.KestrinModule").c_str(), CFile::modeCreate | CFile::modeWrite));
        made.Write(out);
    }
    DialogDriver page = Open();
    HeadlessDialogs dialogs;
    dialogs.ExpectDialog("For your information...", [](DialogDriver& d) { d.Click(IDOK); });
    // The file on disk is "greeter.KestrinModule", but the dialog returns the short form, which is
    // completed to "greeter.kestrinModule". Installing works only if the extension is completed
    // and the file is then found whatever its capitals.
    dialogs.ExpectFileDialog((m_host.Home() / "greeter.kes").c_str());
    page.Click(kInstall);
    ASSERT_EQ(dialogs.FileDialogs().size(), 1u);
    EXPECT_TRUE(dialogs.FileDialogs()[0].open);
    EXPECT_EQ(dialogs.FileDialogs()[0].title, "Install");
    EXPECT_EQ(dialogs.FileDialogs()[0].filter, "Kestrin script modules (*.KestrinModule)|*.KestrinModule||");
    ASSERT_EQ(m_host.Modules().GetCount(), 4);
    EXPECT_EQ(m_host.Modules().GetModule(3)->GetName(), "Greeter");
    EXPECT_EQ(page.Selection(kModules), 3);
    EXPECT_EQ(page.Text(kName), "Greeter");
}

TEST_F(ScriptModulesTest, UninstallWithYesRemovesTheModuleAndLeavesNothingSelected)
{
    DialogDriver page = Open();
    page.Select(kModules, 1);
    HeadlessBoxes boxes;
    boxes.ExpectBox(IDYES);
    page.Click(kUninstall);
    EXPECT_EQ(m_host.Modules().GetCount(), 2);
    EXPECT_EQ(m_host.Modules().FindByName("Tools"), nullptr);
    EXPECT_EQ(page.Items(kModules), (Lines{"User /  ()", "Fixed /  ()"}));
    EXPECT_EQ(page.Selection(kModules), -1);
    EXPECT_FALSE(page.Enabled(kUninstall));
}

TEST_F(ScriptModulesTest, TheSelectedModulesIconIsDrawnCentredInItsArea)
{
    // The three parts of the colour all differ, so swapped red and blue would not pass for the
    // right picture.
    const COLORREF colour = RGB(200, 40, 90);
    auto icon = std::make_unique<RawBitmap>(48, 48, TRUE);
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 48; ++x) {
            // The pointer is fetched anew for each pixel, and the bitmap still draws what was
            // written through it, so the pixels stay with the bitmap.
            BYTE* pixel = icon->DetachBits() + y * icon->GetStride() + x * 3;
            pixel[0] = GetBValue(colour);
            pixel[1] = GetGValue(colour);
            pixel[2] = GetRValue(colour);
        }
    }
    m_tools->SetIcon(std::move(icon));
    DialogDriver page = Open();
    // Where the area's pixels lie in the frame's picture.
    RECT frame{}, area{};
    ::GetWindowRect(m_host.Frame()->m_hWnd, &frame);
    ::GetWindowRect(page.Item(1106), &area);
    // The snapshot shows the whole frame, so the screen position of the icon area's centre is
    // turned into one relative to the frame's corner.
    const int cx = (area.left + area.right) / 2 - frame.left;
    const int cy = (area.top + area.bottom) / 2 - frame.top;
    auto shown = [&](int dx, int dy) {
        // Selecting a line only asks for repainting; pending messages have to run before the
        // snapshot shows the result.
        PumpPending();
        return HeadlessDisplay::Active()->Snapshot(m_host.Frame()->m_hWnd).GetPixel(cx + dx, cy + dy);
    };
    struct Case {
        int line;
        bool drawn;
    };
    // Tools has the icon, User and Fixed none: what one module drew goes when another is chosen.
    for (const Case& c : {Case{1, true}, Case{0, false}, Case{1, true}, Case{2, false}}) {
        page.Select(kModules, c.line);
        // A 48-pixel square centred on (0, 0) reaches from -24 to 23, so these points are its
        // middle and three of its corners. The points at -25 and 24 below are the first ones
        // outside.
        for (const POINT& at : {POINT{0, 0}, POINT{-24, -24}, POINT{23, 23}, POINT{-24, 23}})
            EXPECT_EQ(shown(at.x, at.y) == colour, c.drawn) << c.line << " at " << at.x << "," << at.y;
        // Just outside the 48 x 48 square.
        EXPECT_NE(shown(-25, 0), colour) << c.line;
        EXPECT_NE(shown(24, 0), colour) << c.line;
    }
}

// A dialog lets the program run on: a reaction's "/ScriptReset" may free every module and load
// them again from their files before the user answers it.
TEST_F(ScriptModulesTest, AResetWhileADialogIsOpenLeavesThePageWorkingOnTheModulesLoadedAgain)
{
    m_user->AddFunction("Greet")->SetSource("Greet source");
    // A fixed module is never written, so it would not load again.
    m_fixed->SetFixed(0);
    DialogDriver page = Open();
    // The fixture's pointers refer to modules that the reset frees, so they are set to null here,
    // and the rest of the test finds modules by name.
    auto reset = [this] {
        m_host.Prefs().ResetModules();
        m_user = m_tools = m_fixed = nullptr;
    };
    auto module = [this](const char* name) { return m_host.Modules().FindByName(name); };

    page.Select(kModules, 1);
    HeadlessDialogs dialogs;
    dialogs.ExpectDialog("Move Functions", [&](DialogDriver& d) {
        // The reset comes while the dialog is open and before the user does anything, so the move
        // that follows has to work on the reloaded modules, not on those the dialog was opened
        // with.
        reset();
        // Greet was added in memory only; finding it here shows that it survived the reset through
        // the module's file.
        d.Select(kUserFunctions, 0);
        d.Click(kToModule);
        EXPECT_EQ(d.Items(kModuleFunctions), (Lines{"Greet"}));
        d.Click(IDOK);
    });
    page.Click(kFunctions);
    EXPECT_EQ(FunctionNames(*module("Tools")), (Lines{"Greet"}));
    EXPECT_EQ(FunctionNames(*module("User")), Lines{});

    dialogs.ExpectDialog("Create new module", [&](DialogDriver& d) {
        // This time the modules go while the new module is still being described, so the page must
        // add it to the list as it stands after the reset.
        reset();
        d.SetText(kNewName, "Helper");
        d.Click(IDOK);
    });
    dialogs.ExpectFileDialog((m_host.Home() / "Helper.KestrinModule").c_str());
    page.Click(kCreate);
    ASSERT_NE(module("Helper"), nullptr);
    EXPECT_EQ(page.Text(kName), "Helper");

    ScriptModule made;
    made.SetName("Greeter");
    {
        CFile out;
        ASSERT_TRUE(out.Open((m_host.Home() / "greeter.KestrinModule").c_str(), CFile::modeCreate | CFile::modeWrite));
        made.Write(out);
    }
    dialogs.ExpectDialog("For your information...", [&](DialogDriver& d) {
        // The tip precedes the file dialog, so here the modules are reloaded before the file to
        // install has even been chosen.
        reset();
        d.Click(IDOK);
    });
    dialogs.ExpectFileDialog((m_host.Home() / "greeter.KestrinModule").c_str());
    page.Click(kInstall);
    EXPECT_NE(module("Greeter"), nullptr);
    // No queued dialog may be left over, which shows that each of the steps above really opened
    // the one it was meant to.
    EXPECT_EQ(dialogs.Pending(), 0u);
}

}  // namespace
