// The editor page of the scripting window, driven as the user works it: choosing modules and
// functions stores what was typed and asks about leaving it uncompiled, functions and local
// variables are added and deleted, compiling puts the caret at an error, and the
// global-variables dialog edits a module's two tables.
#include "ScriptWindowTestBed.h"

#include "commands/BuiltInCommands.h"
#include "commands/CommandGroup.h"
#include "commands/CommandProcessor.h"
#include "script/Tokeniser.h"
#include "ui/Edit.h"
#include "ui/ProgressCtrl.h"
#include "windows/OutputBuffer.h"

namespace {

// Control ids of the editor page. Ids are unique only within one dialog: 1075 is Compile here but
// the name field in the Add Function and Add Variable dialogs, and 1066 is the module's name in
// the global-variables dialog.
enum : int {
    kModule = 1066, kFunction = 1067, kAddFunction = 1068, kDeleteFunction = 1069, kVariables = 1070,
    kAddVariable = 1071, kDeleteVariable = 1072, kGlobals = 1073, kSource = 1074, kCompile = 1075,
};

// Lines end in \r\n because a multi-line edit control breaks lines only there, and the tests
// compare its text with these strings exactly.
const char* const kGreet = "Greet <>\r\n{\r\n/echo Hello\r\n}\r\n";
const char* const kWave = "Wave <>\r\n{\r\n/me waves\r\n}\r\n";

// Sets up two modules beside "User", so that a change of module has somewhere to go. Tests queue
// the answer to a dialog or box before the action that opens it, because a modal one runs inside
// that action and the next line is reached only after it has closed.
class ScriptEditorTest : public ScriptWindowTestBed {
protected:
    ScriptEditorTest()
    {
        AddModule("Other", {{"Ping", "Ping <>\r\n{\r\n/echo pong\r\n}\r\n", true}});
        greetings = &AddModule("Greetings", {{"Greet", kGreet, true}, {"Wave", kWave, true}});
    }
    // The editor showing a function of a module.
    DialogDriver Show(const char* module, const char* function)
    {
        // The module has to be chosen before the function, since the function list is filled from
        // it. A null function leaves the page with a module but nothing in the source box.
        OpenOn(CScriptWindow::EditorPage);
        DialogDriver page = Page();
        page.SelectString(kModule, module);
        if (function)
            page.SelectString(kFunction, function);
        return page;
    }
    CString Source(DialogDriver& page) { return page.Text(kSource); }

    // Points at the module held in the module list, so it is good only until the modules are
    // loaded again.
    ScriptModule* greetings = nullptr;
};

TEST_F(ScriptEditorTest, ComingToThePageShowsTheWelcomeTipUntilItIsDismissed)
{
    // Storing 0 for this tip first makes it due, whatever the test bed has set.
    m_app.WriteProfileInt(COneShotDialog::kSection, "61220", 0);
    CString tip;
    bool overThePage = false;
    std::vector<CString> modules;
    // This handler runs inside Show, while the page is being activated. It only collects what it
    // sees into the locals above, and the checks follow once the tip is closed.
    dialogs.ExpectDialog("For your information...", [&](DialogDriver& d) {
        tip = d.Text(1004);
        // The tip shows over the editor, painted and filled, not over the page before it.
        const HWND page = Page().Dialog();
        RECT pending{};
        // An empty update region means that nothing is waiting to be painted. Both the page and
        // the source box are asked, because a child window has a region of its own.
        overThePage = ::IsWindowVisible(page) && !::GetUpdateRect(page, &pending, FALSE) &&
                      !::GetUpdateRect(::GetDlgItem(page, kSource), &pending, FALSE);
        modules = Page().Items(kModule);
        d.Click(1003);  // no more
        d.Click(IDOK);
    });
    Show("Greetings", nullptr);
    ASSERT_EQ(dialogs.Dialogs().size(), 1u);
    EXPECT_EQ(tip.Find("Welcome to Kestrin's script-language editor."), 0) << tip;
    EXPECT_TRUE(overThePage);
    EXPECT_EQ(modules, (std::vector<CString>{"User", "Other", "Greetings"}));

    // Going to another page and back is a second visit. The count of dialogs staying at 1 shows
    // that the click on 1003 was remembered.
    ASSERT_TRUE(g_scriptWindow->GetSheet().SetActivePage(CScriptWindow::IntroPage));
    ASSERT_TRUE(g_scriptWindow->GetSheet().SetActivePage(CScriptWindow::EditorPage));
    EXPECT_EQ(dialogs.Dialogs().size(), 1u);
    EXPECT_EQ(Page().Selection(kModule), -1) << "each visit starts with no module";
}

TEST_F(ScriptEditorTest, ChoosingAModuleListsItsFunctionsAndAFunctionShowsItsSourceAndLocals)
{
    Find(*greetings, "Wave")->AddLocalVariable("iCount");
    // Setting the source makes the function uncompiled even though the text is the same as before,
    // which is what enables Compile for it below.
    Find(*greetings, "Wave")->SetSource(kWave);  // not compiled since
    DialogDriver page = Show("Greetings", nullptr);
    EXPECT_EQ(page.Items(kFunction), (std::vector<CString>{"Greet", "Wave"}));
    EXPECT_EQ(page.Selection(kFunction), -1);
    // These controls act on a function, so they stay disabled until one is chosen. The next three
    // need only a module.
    for (int id : {kSource, kVariables, kAddVariable, kDeleteFunction, kCompile}) EXPECT_FALSE(page.Enabled(id)) << id;
    for (int id : {kAddFunction, kGlobals, kFunction}) EXPECT_TRUE(page.Enabled(id)) << id;

    page.SelectString(kFunction, "Greet");
    EXPECT_EQ(Source(page), kGreet);
    EXPECT_FALSE(page.Enabled(kCompile)) << "compiled already";
    // The text takes the focus without being selected, so a key typed cannot replace it all.
    EXPECT_EQ(page.Focus(), page.Item(kSource));
    // Equal ends mean a bare caret. The start values are equal too, but the position is not what
    // matters here, only that nothing is selected.
    int start = -1, end = -1;
    static_cast<CEdit*>(CWnd::FromHandle(page.Item(kSource)))->GetSel(start, end);
    EXPECT_EQ(start, end);
    page.SelectString(kFunction, "Wave");
    EXPECT_EQ(Source(page), kWave);
    EXPECT_EQ(page.Items(kVariables), (std::vector<CString>{"iCount"}));
    EXPECT_TRUE(page.Enabled(kCompile)) << "its source changed since it was compiled";
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(ScriptEditorTest, SwitchingFunctionStoresTheTextAndNoKeepsTheOldFunction)
{
    DialogDriver page = Show("Greetings", "Greet");
    const CString edited = "Greet <>\r\n{\r\n/echo Hi there\r\n}\r\n";
    page.SetText(kSource, edited);
    EXPECT_TRUE(page.Enabled(kCompile));

    // By the time the page can ask, the combo box already shows "Wave". A No therefore has to put
    // the old choice back, not just skip the change.
    boxes.ExpectBox(IDNO);
    page.SelectString(kFunction, "Wave");
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text,
              "You haven't compiled the latest changes to this function. Are you sure you want to change function?");
    EXPECT_EQ(boxes.Shown()[0].caption, "Uncompiled source warning");
    EXPECT_EQ(page.Text(kFunction), "Greet");
    EXPECT_EQ(Source(page), edited);
    EXPECT_EQ(Find(*greetings, "Greet")->GetSource(), edited) << "stored even on No";
    EXPECT_FALSE(Find(*greetings, "Greet")->IsCompiled());

    // Stored already, the text is not asked about again.
    page.SelectString(kFunction, "Wave");
    EXPECT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(Source(page), kWave);
}

TEST_F(ScriptEditorTest, NoToAModuleChangeKeepsTheModuleAndTheFunctionShown)
{
    DialogDriver page = Show("Greetings", "Wave");
    const CString edited = "Wave <>\r\n{\r\n/me waves twice\r\n}\r\n";
    page.SetText(kSource, edited);

    // The risk here is a half-made change: the module box has moved to "Other", so after a No the
    // module, its function list, the function and the text must all still belong to "Greetings".
    boxes.ExpectBox(IDNO);
    page.SelectString(kModule, "Other");
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{
        "You haven't compiled the latest changes to this function. Are you sure you want to change module?"}));
    EXPECT_EQ(page.Text(kModule), "Greetings");
    EXPECT_EQ(page.Items(kFunction), (std::vector<CString>{"Greet", "Wave"}));
    EXPECT_EQ(page.Text(kFunction), "Wave");
    EXPECT_EQ(Source(page), edited);
    EXPECT_TRUE(page.Enabled(kSource));
    EXPECT_TRUE(page.Enabled(kCompile));
    EXPECT_EQ(Find(*greetings, "Wave")->GetSource(), edited);

    // Compiling still reaches the function shown.
    page.Click(kCompile);
    EXPECT_TRUE(Find(*greetings, "Wave")->IsCompiled());

    // The text was compiled just above, so this change goes through without a box. "Ping" is
    // listed but not chosen, which leaves the source empty.
    page.SelectString(kModule, "Other");
    EXPECT_EQ(page.Items(kFunction), (std::vector<CString>{"Ping"}));
    EXPECT_EQ(Source(page), "");
}

TEST_F(ScriptEditorTest, ANewFunctionGetsItsSkeletonWhichIsStoredOnTheNextSwitch)
{
    DialogDriver page = Show("Greetings", "Greet");
    // The handler runs during the click on Add below, and the new function is chosen as soon as
    // the dialog closes with OK.
    dialogs.ExpectDialog("Add Function", [](DialogDriver& d) {
        EXPECT_EQ(d.Focus(), d.Item(1075));
        d.SetText(1075, "Farewell");
        d.Click(IDOK);
    });
    page.Click(kAddFunction);
    EXPECT_EQ(page.Items(kFunction), (std::vector<CString>{"Greet", "Wave", "Farewell"}));
    EXPECT_EQ(page.Text(kFunction), "Farewell");
    EXPECT_EQ(Source(page), "Farewell <>\r\n  {\r\n  }\r\n");
    EXPECT_TRUE(page.Enabled(kCompile));
    ScriptFunction* added = Find(*greetings, "Farewell");
    ASSERT_NE(added, nullptr);
    // The skeleton is only in the edit control so far. The function itself stays empty until
    // something stores the text, here the switch to "Greet".
    EXPECT_EQ(added->GetSource(), "");

    // The untouched skeleton counts as uncompiled text, so leaving it asks as well.
    boxes.ExpectBox(IDYES);
    page.SelectString(kFunction, "Greet");
    EXPECT_EQ(added->GetSource(), "Farewell <>\r\n  {\r\n  }\r\n");
}

TEST_F(ScriptEditorTest, ANameThatIsEmptyOrTakenAddsNoFunction)
{
    DialogDriver page = Show("Greetings", "Greet");
    // "wAVE" would never run: a command word finds "Wave" first.
    for (const char* name : {"", "Wave", "wAVE", "Two words"}) {
        // Each name is turned down with one box, and the function shown before stays chosen with
        // its text. The count stays at 2 throughout, so no name can be refused because of an
        // earlier one in the list.
        dialogs.ExpectDialog("Add Function", [name](DialogDriver& d) {
            d.SetText(1075, name);
            d.Click(IDOK);
        });
        boxes.ExpectBox(IDOK);
        page.Click(kAddFunction);
        EXPECT_EQ(greetings->GetFunctionCount(), 2) << name;
        EXPECT_EQ(page.Text(kFunction), "Greet") << name;
        EXPECT_EQ(Source(page), kGreet) << name;
    }
}

TEST_F(ScriptEditorTest, DeletingAFunctionAsksFirst)
{
    DialogDriver page = Show("Greetings", "Greet");
    // The same click is answered twice: No must leave both functions, and only Yes removes the one
    // shown.
    boxes.ExpectBox(IDNO);
    page.Click(kDeleteFunction);
    EXPECT_EQ(boxes.Shown().at(0).caption, "Confirm delete");
    EXPECT_EQ(greetings->GetFunctionCount(), 2);

    boxes.ExpectBox(IDYES);
    page.Click(kDeleteFunction);
    // -1 means not found. No neighbour is chosen in place of the deleted function, so the source
    // empties and Delete is disabled until the user picks one.
    EXPECT_EQ(greetings->FindFunction("Greet"), -1);
    EXPECT_EQ(page.Items(kFunction), (std::vector<CString>{"Wave"}));
    EXPECT_EQ(page.Selection(kFunction), -1);
    EXPECT_EQ(Source(page), "");
    EXPECT_FALSE(page.Enabled(kDeleteFunction));
}

TEST_F(ScriptEditorTest, LocalVariablesAreAddedWithTheirTypeCheckedAndDeleted)
{
    DialogDriver page = Show("Greetings", "Greet");
    ScriptFunction& greet = *Find(*greetings, "Greet");
    struct Case {
        const char* name;
        const char* error;  // null: added
    };
    // The rows build on each other: the last is refused only because the first has added iCount.
    // "Count" fails because its first letter is not one of the type letters, while "asNames"
    // passes with its leading a.
    const Case cases[] = {
        {"iCount", nullptr},
        {"asNames", nullptr},
        {"Count", "Invalid type in variable name; expecting i,f,s, or a."},
        {"iCount", "There is already a variable called iCount."},
    };
    for (const Case& c : cases) {
        // The list of boxes grows over the whole test, so each row compares with the count before
        // it.
        const std::size_t before = boxes.Shown().size();
        dialogs.ExpectDialog("Add Variable", [&c](DialogDriver& d) {
            EXPECT_EQ(d.Focus(), d.Item(1075));
            d.SetText(1075, c.name);
            d.Click(IDOK);
        });
        if (c.error)
            boxes.ExpectBox(IDOK);
        page.Click(kAddVariable);
        if (c.error) {
            ASSERT_EQ(boxes.Shown().size(), before + 1) << c.name;
            EXPECT_EQ(boxes.Shown().back().text, c.error);
            EXPECT_EQ(boxes.Shown().back().caption, "Error adding variable");
        }
    }
    EXPECT_EQ(page.Items(kVariables), (std::vector<CString>{"iCount", "asNames"}));
    EXPECT_EQ(greet.GetLocalVariables()->GetCount(), 2);
    // The text was not touched, yet adding a local enables Compile for a function that was
    // compiled before.
    EXPECT_TRUE(page.Enabled(kCompile)) << "the body must be compiled against the new locals";

    // Adding a variable does not select it, so Delete has nothing to work on until a line is
    // chosen.
    EXPECT_FALSE(page.Enabled(kDeleteVariable));
    page.Select(kVariables, 0);
    EXPECT_TRUE(page.Enabled(kDeleteVariable));
    page.Click(kDeleteVariable);
    EXPECT_EQ(page.Items(kVariables), (std::vector<CString>{"asNames"}));
    EXPECT_EQ(greet.GetLocalVariables()->FindName("iCount"), -1);
}

TEST_F(ScriptEditorTest, CompilingStoresTheBodyOrPutsTheCaretAtTheError)
{
    struct Case {
        const char* source;
        int caret;  // -1: compiles
    };
    const CString missingBrace = "Greet <>\r\n{\r\n/echo Hello\r\n";
    // In the second row the lines before the extra brace take 10, 3, 9 and 3 characters with their
    // line ends, which puts that brace at 25. In the third the text simply stops after 10 + 3 + 13
    // characters, so the caret belongs at 26.
    const Case cases[] = {
        {"Greet <>\r\n{\r\n/echo Hi\r\n}\r\n", -1},
        // One closing brace too many: the error is at the second.
        {"Greet <>\r\n{\r\n/echo a\r\n}\r\n}\r\n", 25},
        // Past the last token: the caret goes to the end of the text.
        {missingBrace, missingBrace.GetLength()},
    };
    DialogDriver page = Show("Greetings", "Greet");
    ScriptFunction& greet = *Find(*greetings, "Greet");
    for (const Case& c : cases) {
        // A fresh compiled body, so that a failure cannot leave an old one looking new.
        page.SetText(kSource, c.source);
        const std::size_t before = boxes.Shown().size();
        if (c.caret >= 0)
            boxes.ExpectBox(IDOK);
        page.Click(kCompile);
        // Compile is disabled after a failure as well: the same text would only fail again. Typing
        // enables it, as the SetText of the next row does.
        EXPECT_FALSE(page.Enabled(kCompile)) << c.source;
        // The text is stored before the outcome is known, so a body with an error is kept as
        // typed.
        EXPECT_EQ(greet.GetSource(), c.source);
        if (c.caret < 0) {
            EXPECT_TRUE(greet.IsCompiled());
            EXPECT_EQ(boxes.Shown().size(), before);
            continue;
        }
        // The row before compiled, so this also shows that a failure does not leave that older
        // result counting as compiled.
        EXPECT_FALSE(greet.IsCompiled()) << c.source;
        ASSERT_EQ(boxes.Shown().size(), before + 1);
        EXPECT_EQ(boxes.Shown().back().caption, "Script compilation error");
        EXPECT_EQ(boxes.Shown().back().text,
                  "An error was detected during compilation:\n\nSyntax error.\n\nThe cursor will be placed at the "
                  "approximate location of the error.");
        EXPECT_EQ(page.Focus(), page.Item(kSource));
        int start = -1, end = -1;
        static_cast<CEdit*>(CWnd::FromHandle(page.Item(kSource)))->GetSel(start, end);
        EXPECT_EQ(start, c.caret) << c.source;
        EXPECT_EQ(end, c.caret);
    }
}

TEST_F(ScriptEditorTest, AnErrorBelowTheVisibleTextIsScrolledIntoView)
{
    DialogDriver page = Show("Greetings", "Greet");
    CString source = "Greet <>\r\n{\r\n";
    for (int i = 0; i < 60; ++i) source += "/echo line\r\n";
    source += "}\r\n}\r\n";
    auto* edit = static_cast<CEdit*>(CWnd::FromHandle(page.Item(kSource)));
    page.SetText(kSource, source);
    // Starts from the top, so that any scrolling seen later was caused by compiling.
    edit->SetSel(0, 0);
    ASSERT_EQ(edit->GetFirstVisibleLine(), 0);
    boxes.ExpectBox(IDOK);
    page.Click(kCompile);
    // The text ends in a brace and \r\n, so the third character from the end is the surplus brace.
    // LineFromChar without an argument gives the line of the caret.
    const int errorLine = edit->LineFromChar(source.GetLength() - 3);
    EXPECT_EQ(edit->LineFromChar(), errorLine);
    // The caret's line is in view: the edit shows fewer than 30 lines.
    EXPECT_LE(edit->GetFirstVisibleLine(), errorLine);
    EXPECT_GT(edit->GetFirstVisibleLine(), errorLine - 30);
}

TEST_F(ScriptEditorTest, CompilingRunsTheProgressBarOverTheTextsTokens)
{
    // The range set for a compilation stays on the bar afterwards, so it can be read once the
    // click has returned, although the position is already back at 0.
    DialogDriver page = Show("Greetings", "Greet");
    auto* bar = static_cast<CProgressCtrl*>(CWnd::FromHandle(page.Item(1191)));
    // A longer text has more tokens to go through.
    int lastUpper = 1;
    for (const char* source : {"Greet <>\r\n{\r\n/echo a\r\n}\r\n",
                               "Greet <>\r\n{\r\n/echo a\r\n/echo b\r\n/echo c\r\n}\r\n"}) {
        page.SetText(kSource, source);
        page.Click(kCompile);
        ASSERT_TRUE(Find(*greetings, "Greet")->IsCompiled()) << source;
        // Each upper end must exceed the one before, and the first must exceed 1. A bar with a
        // fixed range would fail on the second text.
        int lower = -1, upper = -1;
        bar->GetRange(lower, upper);
        EXPECT_EQ(lower, 0);
        EXPECT_GT(upper, lastUpper) << source;
        EXPECT_EQ(bar->GetPos(), 0) << "back at the start once done";
        lastUpper = upper;
    }
}

TEST_F(ScriptEditorTest, LeavingThePageOrClosingTheWindowWithUncompiledTextAsks)
{
    DialogDriver page = Show("Greetings", "Greet");
    page.SetText(kSource, "Greet <>\r\n{\r\n/echo changed\r\n}\r\n");
    // The sheet asks the page before it changes, so a No makes SetActivePage return FALSE and the
    // editor stays active.
    boxes.ExpectBox(IDNO);
    EXPECT_FALSE(g_scriptWindow->GetSheet().SetActivePage(CScriptWindow::AliasesPage));
    EXPECT_EQ(ActivePage(), CScriptWindow::EditorPage);
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{
        "You haven't compiled the latest changes to this function. Are you sure you want to leave this Editor page?"}));

    // The No above has already stored the earlier text, and stored text is not asked about again.
    // New text is needed for each further question.
    page.SetText(kSource, "Greet <>\r\n{\r\n/echo changed again\r\n}\r\n");
    boxes.ExpectBox(IDNO);
    // The window pointer is looked at only after the pending messages have run, so that a close
    // still under way could not pass for a window kept open.
    g_scriptWindow->SendMessage(WM_CLOSE);
    PumpPending();
    ASSERT_NE(g_scriptWindow, nullptr) << "No keeps the window open";
    EXPECT_EQ(Find(*greetings, "Greet")->GetSource(), "Greet <>\r\n{\r\n/echo changed again\r\n}\r\n");

    // With Yes the window goes, and the text typed last must have reached the function before the
    // page was destroyed.
    page.SetText(kSource, "Greet <>\r\n{\r\n/echo last\r\n}\r\n");
    boxes.ExpectBox(IDYES);
    g_scriptWindow->SendMessage(WM_CLOSE);
    PumpPending();
    EXPECT_EQ(g_scriptWindow, nullptr);
    EXPECT_EQ(Find(*greetings, "Greet")->GetSource(), "Greet <>\r\n{\r\n/echo last\r\n}\r\n");
}

TEST_F(ScriptEditorTest, AnotherPageCanShowAFunctionByItsExactName)
{
    // The module now has "wave" at 1 and "Wave" at 2. A search that ignored case would stop at 1,
    // so the selection 2 below proves an exact match.
    Find(*greetings, "Wave")->SetName("wave");
    greetings->AddFunction("Wave")->SetSource("Wave <>\r\n{\r\n/me waves back\r\n}\r\n");
    DialogDriver page = Show("Other", "Ping");
    const int index = m_modules->IndexOf(greetings);
    g_scriptWindow->GetEditor().ShowFunction(index, "Wave");
    EXPECT_EQ(page.Text(kModule), "Greetings");
    EXPECT_EQ(page.Selection(kFunction), 2);
    EXPECT_EQ(Source(page), "Wave <>\r\n{\r\n/me waves back\r\n}\r\n");

    // Text left uncompiled and a No keep what is shown.
    page.SetText(kSource, "Wave <>\r\n{\r\n/me waves again\r\n}\r\n");
    boxes.ExpectBox(IDNO);
    g_scriptWindow->GetEditor().ShowFunction(m_modules->IndexOf(m_modules->FindByName("Other")), "Ping");
    EXPECT_EQ(page.Text(kModule), "Greetings");
    EXPECT_EQ(page.Selection(kFunction), 2);
    EXPECT_EQ(Source(page), "Wave <>\r\n{\r\n/me waves again\r\n}\r\n");

    // Also when the function asked for is in the module shown.
    page.SetText(kSource, "Wave <>\r\n{\r\n/me waves a third time\r\n}\r\n");
    boxes.ExpectBox(IDNO);
    g_scriptWindow->GetEditor().ShowFunction(index, "Greet");
    // Three calls were made but only two boxes shown: the first found compiled text on the page
    // and had nothing to ask.
    EXPECT_EQ(boxes.Shown().size(), 2u);
    EXPECT_EQ(page.Selection(kFunction), 2);
    EXPECT_EQ(Source(page), "Wave <>\r\n{\r\n/me waves a third time\r\n}\r\n");
}

TEST_F(ScriptEditorTest, TheProgramsEndStillStoresWhatWasTyped)
{
    // No box is queued here. When the main window is destroyed the editor cannot ask whether to
    // stay, but it must still store its text on the way out.
    DialogDriver page = Show("Greetings", "Wave");
    page.SetText(kSource, "Wave <>\r\n{\r\n/me waves goodbye\r\n}\r\n");
    DestroyWindow(m_frameHwnd);
    PumpPending();
    EXPECT_EQ(g_scriptWindow, nullptr);
    EXPECT_EQ(Find(*greetings, "Wave")->GetSource(), "Wave <>\r\n{\r\n/me waves goodbye\r\n}\r\n");
}

// The global-variables dialog, opened from the editor for the module shown.
class GlobalsDlgTest : public ScriptEditorTest {
protected:
    // Gives each table one variable, with ids 4 and 7, so 7 is the highest id in use. iTimes is
    // lowered to level 0, shown as [Read]; sGreeting keeps the level that Add gives, shown as
    // [ModW].
    GlobalsDlgTest()
    {
        greetings->GetModuleVariables()->Add("sGreeting", 4);
        greetings->GetGlobalVariables()->Add("iTimes", 7);
        greetings->GetGlobalVariables()->SetAccess("iTimes", 0);
    }
    // Works the dialog with action, then closes it.
    void WithDialog(const std::function<void(DialogDriver&)>& action)
    {
        DialogDriver page = Show("Greetings", nullptr);
        // The handler finishes with OK, because the click on the button below does not return
        // while the dialog is open.
        dialogs.ExpectDialog("Global variables", [&](DialogDriver& d) {
            action(d);
            d.Click(IDOK);
        });
        page.Click(kGlobals);
        // Shows that the dialog really came up. Without this check, a button that did nothing
        // would skip all checks made in action.
        EXPECT_EQ(dialogs.Pending(), 0u);
    }
};

TEST_F(GlobalsDlgTest, ShowsTheModulesTwoTablesWithTheirAccess)
{
    WithDialog([](DialogDriver& d) {
        EXPECT_EQ(d.Text(1066), "Greetings");
        // List 1076 holds the module-wide variables and 1084 the system-wide ones. Each has its
        // own Add, Delete and access buttons.
        EXPECT_EQ(d.Items(1076), (std::vector<CString>{"sGreeting [ModW]"}));
        EXPECT_EQ(d.Items(1084), (std::vector<CString>{"iTimes [Read]"}));
        for (int id : {1078, 1088, 1086, 1087}) EXPECT_FALSE(d.Enabled(id)) << "nothing selected: " << id;
    });
}

TEST_F(GlobalsDlgTest, TheAccessButtonNamesTheNextLevelAndGivesIt)
{
    // Module-wide variables never become writable from anywhere.
    WithDialog([](DialogDriver& d) {
        struct Step {
            int list, button;
            const char* caption;  // before the click
            const char* after;    // the line after it
        };
        // The caption is the level that the click will give, so it equals the word in brackets
        // afterwards. The module-wide list alternates between two levels, the system-wide one goes
        // through three: Read, ModW, AnyW and back to Read. Each step starts from the level the
        // step before left.
        const Step steps[] = {
            {1076, 1088, "Read", "sGreeting [Read]"},
            {1076, 1088, "ModW", "sGreeting [ModW]"},
            {1076, 1088, "Read", "sGreeting [Read]"},
            {1084, 1087, "ModW", "iTimes [ModW]"},
            {1084, 1087, "AnyW", "iTimes [AnyW]"},
            {1084, 1087, "Read", "iTimes [Read]"},
        };
        for (const Step& s : steps) {
            d.Select(s.list, 0);
            EXPECT_TRUE(d.Enabled(s.button));
            EXPECT_EQ(d.Text(s.button), s.caption);
            d.Click(s.button);
            EXPECT_EQ(d.Items(s.list).at(0), s.after);
            EXPECT_EQ(d.Selection(s.list), 0) << "the selection stays";
        }
    });
    // Three clicks take sGreeting from 1 to 0, 1 and 0, and iTimes from 0 to 1, 2 and 0, so both
    // tables must end at 0.
    EXPECT_EQ(greetings->GetModuleVariables()->GetAccess(0), 0);
    EXPECT_EQ(greetings->GetGlobalVariables()->GetAccess(0), 0);
}

TEST_F(GlobalsDlgTest, AddedVariablesTakeIdsNoVariableOfTheModuleHadAndBadNamesAddNothing)
{
    VariableDefinitions& system = *greetings->GetGlobalVariables();
    VariableDefinitions& module = *greetings->GetModuleVariables();
    // Filled in while the variable exists, because its id can no longer be looked up by name after
    // the deletion.
    int deletedId = 0;
    dialogs.ExpectDialog("Global variables", [&](DialogDriver& d) {
        d.Click(1085);  // Add to the system-wide list
        EXPECT_EQ(d.Items(1084), (std::vector<CString>{"iTimes [Read]", "sNameP [ModW]"}));
        deletedId = system.GetId(system.FindName("sNameP"));
        EXPECT_GT(deletedId, 7) << "above the ids the module's tables hold";
        d.Click(1077);  // a bad type in the module-wide list
        EXPECT_EQ(d.Items(1076), (std::vector<CString>{"sGreeting [ModW]"}));
        d.Select(1084, 1);
        d.Click(1086);  // Del
        EXPECT_EQ(d.Items(1084), (std::vector<CString>{"iTimes [Read]"}));
        d.Click(1077);
        EXPECT_EQ(d.Items(1076), (std::vector<CString>{"sGreeting [ModW]", "iLater [ModW]"}));
        d.Click(IDOK);
    });
    // These three are met in this order by the Add clicks in the handler above: sNameP goes to the
    // system-wide list, xBad is refused by the module-wide one, and iLater is accepted there. The
    // box queued after them is for xBad.
    dialogs.ExpectDialog("Add Variable", [](DialogDriver& d) { d.SetText(1075, "sNameP"); d.Click(IDOK); });
    dialogs.ExpectDialog("Add Variable", [](DialogDriver& d) { d.SetText(1075, "xBad"); d.Click(IDOK); });
    dialogs.ExpectDialog("Add Variable", [](DialogDriver& d) { d.SetText(1075, "iLater"); d.Click(IDOK); });
    boxes.ExpectBox(IDOK);
    DialogDriver page = Show("Greetings", nullptr);
    page.Click(kGlobals);
    EXPECT_EQ(dialogs.Pending(), 0u);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].caption, "Error adding variable");

    EXPECT_EQ(system.FindName("sNameP"), -1);
    // The deleted variable's id is not handed out again: compiled code may still name it.
    EXPECT_GT(module.GetId(module.FindName("iLater")), deletedId);
    // Level 1 is what the list showed as [ModW].
    EXPECT_EQ(module.GetAccess(module.FindName("iLater")), 1);
}

// A script may be in the middle of writing to a variable while it waits in a box (here it asks
// for a string while it works out which element or component to write). Deleting that variable
// meanwhile, from the editor or from the global-variables dialog, leaves it to the script until
// the script ends; the next run says it has gone.
class RunningScriptEditorTest : public GlobalsDlgTest {
protected:
    // The command processor and the test for command words have to be in place before Ask is
    // compiled. Ask opens an input box and then returns 0, so "Ask 0" can stand wherever a script
    // needs a number and holds that script up in the middle of a statement.
    RunningScriptEditorTest()
    {
        auto* group = new CommandGroup;
        AddBuiltInCommands(*group);
        m_processor.InsertGroup(group, 0);
        g_commandProcessor = &m_processor;
        // A function without captures, so it reads the processor from the global pointer each time
        // it is called. That pointer must therefore be set first.
        g_isCommandWord = [](const CString& word) { return g_commandProcessor->IsCommand(word) != FALSE; };
        ScriptFunction* ask = greetings->AddFunction("Ask");
        ask->AddLocalVariable("iX");
        ask->AddLocalVariable("sA");
        ask->SetSource("Ask<iX> { sA = GetString \"Which?\"; return 0; }");
        EXPECT_TRUE(Compile(*greetings, *ask));
    }
    // Both globals lead to m_processor, which is a member and is destroyed right after this body,
    // so they are cleared here.
    ~RunningScriptEditorTest() override
    {
        g_isCommandWord = nullptr;
        g_commandProcessor = nullptr;
    }
    // Runs a line as if typed and returns what was written for it. An empty result means that the
    // script ended without reporting an error.
    std::vector<std::string> Type(const char* line)
    {
        Lines sink;
        m_processor.ProcessLine(line, "", "", &sink);
        return sink.lines;
    }
    class Lines : public COutputBuffer {
    public:
        void Write(CellText line) override { lines.push_back(line.GetPlainText().c_str()); }
        std::vector<std::string> lines;
    };
    CommandProcessor m_processor;
};

TEST_F(RunningScriptEditorTest, AVariableDeletedWhileAScriptWritesToItStaysUntilTheScriptEnds)
{
    ScriptFunction* fill = greetings->AddFunction("Fill");
    fill->AddLocalVariable("aiN");
    // Finding the element to write calls Ask, so the input box opens while the assignment to aiN
    // is under way. Put does the same with a component of sGreeting.
    fill->SetSource("Fill<> aiN[Ask 0] = 5;");
    ASSERT_TRUE(Compile(*greetings, *fill));
    ScriptFunction* put = greetings->AddFunction("Put");
    put->SetSource("Put<> sGreeting<Ask 0> = \"hello\";");
    ASSERT_TRUE(Compile(*greetings, *put));

    // The local variable, from the editor page.
    DialogDriver page = Show("Greetings", "Fill");
    // Runs in the middle of /Fill. The editor page still works behind the input box, and the
    // variable is deleted before OK lets the assignment go on.
    dialogs.ExpectDialog("Input request", [&](DialogDriver& d) {
        page.Select(kVariables, 0);
        page.Click(kDeleteVariable);
        d.Click(IDOK);
    });
    EXPECT_EQ(Type("/Fill"), std::vector<std::string>{});
    // The table lost the variable at once, although the script could finish writing to it.
    EXPECT_EQ(fill->GetLocalVariables()->GetCount(), 0);
    // No input dialog is queued for the second run, as the missing variable is reported before the
    // script gets as far as asking.
    EXPECT_EQ(Type("/Fill"),
              std::vector<std::string>{"[Fill] A required local variable for this function has been deleted."});

    // The module-wide variable, from the global-variables dialog.
    dialogs.ExpectDialog("Input request", [&](DialogDriver& d) {
        // Queued from inside the input box's handler, since the global-variables dialog opens on
        // top of that box and has to close before it.
        dialogs.ExpectDialog("Global variables", [](DialogDriver& globals) {
            globals.Select(1076, 0);
            globals.Click(1078);
            globals.Click(IDOK);
        });
        page.Click(kGlobals);
        d.Click(IDOK);
    });
    EXPECT_EQ(Type("/Put"), std::vector<std::string>{});
    EXPECT_EQ(greetings->GetModuleVariables()->FindName("sGreeting"), -1);
    EXPECT_EQ(Type("/Put"),
              std::vector<std::string>{"[Put] A required module-wide variable for this function has been deleted."});
    EXPECT_EQ(dialogs.Pending(), 0u);
}

// A dialog lets the program run on: a reaction's "/ScriptReset" may free every module and load
// them again from their files before the user answers it.
class ScriptResetTest : public GlobalsDlgTest {
protected:
    // Takes the new module list after the reset and clears greetings, so that a later use of the
    // old module fails at once instead of reading freed memory.
    void Reset()
    {
        m_prefs->ResetModules();
        m_modules = m_prefs->GetModules();
        greetings = nullptr;
    }
    // Looks the module up by name on each call, so the result fits the list of the moment. It must
    // not be kept across a Reset, and the module has to exist.
    ScriptModule& Greetings() { return *m_modules->FindByName("Greetings"); }
};

TEST_F(ScriptResetTest, TheGlobalsDialogWorksOnTheModuleLoadedAgain)
{
    dialogs.ExpectDialog("Global variables", [&](DialogDriver& d) {
        // Opens the Add Variable dialog, whose handler resets the modules while both dialogs are
        // up. The rest of this handler then works on tables that did not exist when the dialog
        // opened.
        d.Click(1077);
        EXPECT_EQ(d.Items(1076), (std::vector<CString>{"sGreeting [ModW]", "iLater [ModW]"}));
        d.Select(1084, 0);
        d.Click(1087);
        EXPECT_EQ(d.Items(1084), (std::vector<CString>{"iTimes [ModW]"}));
        d.Click(IDOK);
    });
    dialogs.ExpectDialog("Add Variable", [&](DialogDriver& d) {
        Reset();
        d.SetText(1075, "iLater");
        d.Click(IDOK);
    });
    DialogDriver page = Show("Greetings", nullptr);
    page.Click(kGlobals);
    EXPECT_EQ(dialogs.Pending(), 0u);
    // Asks the module loaded again, not the dialog's list: the list could look right while the
    // change went to the freed module.
    EXPECT_GE(Greetings().GetModuleVariables()->FindName("iLater"), 0);
    EXPECT_EQ(Greetings().GetGlobalVariables()->GetAccess(0), 1);
}

TEST_F(ScriptResetTest, AFunctionOrVariableAddedAcrossAResetReachesTheModuleLoadedAgain)
{
    DialogDriver page = Show("Greetings", "Greet");
    dialogs.ExpectDialog("Add Variable", [&](DialogDriver& d) {
        // The page was showing Greet of a module that is freed here. After OK it has to find both
        // the module and the function again before it can add the variable.
        Reset();
        d.SetText(1075, "iCount");
        d.Click(IDOK);
    });
    page.Click(kAddVariable);
    EXPECT_EQ(page.Items(kVariables), (std::vector<CString>{"iCount"}));
    EXPECT_GE(Find(Greetings(), "Greet")->GetLocalVariables()->FindName("iCount"), 0);

    dialogs.ExpectDialog("Add Function", [&](DialogDriver& d) {
        // A second reset on the same page, so the page must also cope with having already moved to
        // a module loaded again.
        Reset();
        d.SetText(1075, "Farewell");
        d.Click(IDOK);
    });
    page.Click(kAddFunction);
    EXPECT_EQ(page.Text(kFunction), "Farewell");
    EXPECT_NE(Find(Greetings(), "Farewell"), nullptr);
}

}  // namespace
