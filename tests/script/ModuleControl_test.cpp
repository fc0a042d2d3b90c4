/*
 * Drives a real ModuleControl, alone or inside the user preferences, against a temporary program
 * folder and settings, and checks the files, settings, message boxes, menus, reactions and pane
 * lines it leaves behind. A test first writes module files and the installed list, then constructs
 * the control, which loads them, and often destroys it, which saves them, before looking at the
 * disk. Boxes are queued before the step that shows them. The fixtures build on one another: plain
 * module control, then preferences with an output pane, then script resets, then compiled scripts
 * typed as commands. They share process-wide globals, so each fixture puts back or clears what it
 * set, in an order that keeps those globals valid while modules are being saved.
 */
#include "script/ModuleControl.h"

#include "base/RegistryStore.h"
#include "commands/BuiltInCommands.h"
#include "commands/CommandGroup.h"
#include "commands/CommandProcessor.h"
#include "display/headless/HeadlessDisplay.h"
#include "commands/scScriptReset.h"
#include "core/GlobalState.h"
#include "core/Timer.h"
#include "core/UserPrefs.h"
#include "core/Utilities.h"
#include "script/ScriptContext.h"
#include "script/ScriptGrammar.h"
#include "script/ScriptModule.h"
#include "script/SystemVariables.h"
#include "script/Tokeniser.h"
#include "script/Reaction.h"
#include "script/ReactionList.h"
#include "script/UserMenu.h"
#include "script/Variable.h"
#include "support/HeadlessBoxes.h"
#include "support/HeadlessDialogs.h"
#include "support/MemoryFile.h"
#include "support/PaneLines.h"
#include "support/Pump.h"
#include "support/TempConfig.h"
#include "support/TempDir.h"
#include "ui/MessageBox.h"
#include "ui/WinApp.h"
#include "ui/Wnd.h"
#include "windows/CellText.h"
#include "windows/OutputBuffer.h"
#include "windows/OutputWnd.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <vector>

namespace {

// Expected whole when Count promises more entries than can be read, as with Count 3 and no entry
// 1.
const char* const kRegistryProblem =
    "There was a problem loading installed module selections from the registry - it wasn't possible to load the "
    "amount specified by Count.";
// One text serves three refusals in the install test: the same file again, the name of an
// installed module and the name of the user's own module.
const char* const kAlreadyThere =
    "A module already exists with the same unique identifier or name as the one you're trying to install.";

// Lines written to a sink, as plain text.
class Lines : public COutputBuffer {
public:
    // The std::string is a copy, so what is collected stays valid after the CellText has gone.
    void Write(CellText line) override { lines.push_back(line.GetPlainText().c_str()); }
    std::vector<std::string> lines;
};

// Gives the content of a module file by running a real ScriptModule through its own Write into
// memory, so tests need no stored samples. The setup callback runs after the name is set and
// before writing, so whatever it changes ends up in the bytes.
std::string ModuleBytes(const char* name, const std::function<void(ScriptModule&)>& setup = {})
{
    ScriptModule module;
    module.SetName(name);
    if (setup)
        setup(module);
    MemoryFile out;
    module.Write(out);
    return out.Bytes();
}

// The disk is full, as far as this process can tell, while fn runs: no file
// grows past 100,000 bytes.
void WithFullDisk(const std::function<void()>& fn)
{
    // The old limit is kept whole because just the soft value is lowered: a process may raise that
    // again up to its hard limit, which is what makes the restore possible.
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    small.rlim_cur = 100000;
    // Writing past the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets
    // the write fail with an error that the saving code can see. It has to be ignored before the
    // limit drops and restored after the limit is back.
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    fn();
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
}

// Gives each test its own folder and settings, so the modules and list of one test are not seen by
// the next. Tests that want an installed list call List before they construct a ModuleControl.
class ModuleControlTest : public ::testing::Test {
protected:
    ModuleControlTest()
    {
        // Set here so that the key is in place before List or a ModuleControl uses the profile.
        m_app.SetRegistryKey("Orvanne");
        m_savedFolder = g_programFolder;
        // The trailing backslash matters: tests append file names directly, as in g_programFolder
        // + "New.KestrinModule".
        g_programFolder = CString(m_home.Path().c_str()) + "\\";
    }
    // Runs after TearDown, so modules that derived fixtures save while deleting the preferences
    // still find the temporary folder.
    ~ModuleControlTest() override { g_programFolder = m_savedFolder; }

    // Writes the installed list as an earlier run would have left it. A null name leaves its entry
    // unwritten but still uses up its index: {"a", nullptr, "c"} stores Count 3 and entries 0 and
    // 2. A negative count means the number of names given, nulls included.
    void List(std::initializer_list<const char*> names, int count = -1)
    {
        m_app.WriteProfileInt("Modules", "Count", count < 0 ? int(names.size()) : count);
        int i = 0;
        for (const char* name : names) {
            if (name)
                m_app.WriteProfileString("Modules", ListEntryName(i), name);
            ++i;
        }
    }
    // The default "(none)" tells a missing entry from a stored name.
    std::string Listed(int i) { return m_app.GetProfileString("Modules", ListEntryName(i), "(none)").c_str(); }
    // The default -1 tells a missing Count from a stored zero.
    int ListedCount() { return int(m_app.GetProfileInt("Modules", "Count", -1)); }
    // Names come in index order, so comparing them also checks where each module stands, with the
    // user module expected first.
    std::vector<std::string> Names(ModuleControl& modules)
    {
        std::vector<std::string> names;
        for (int i = 0; i < modules.GetCount(); ++i)
            names.push_back(modules.GetModule(i)->GetName().c_str());
        return names;
    }

    TempConfig m_config;
    CWinApp m_app{"Kestrin"};
    TempDir m_home;
    // The value g_programFolder had before the test, for the destructor to put back.
    CString m_savedFolder;
    HeadlessBoxes m_boxes;
};

// With no list and no file, construction alone must leave a user module in memory, on disk and in
// the list. The inner scope ends the control's life so that the checks after it see what
// destruction clears.
TEST_F(ModuleControlTest, AnEmptyListGivesAUserModuleWrittenAtOnce)
{
    {
        ModuleControl modules;
        EXPECT_EQ(ModuleControl::Current(), &modules);
        EXPECT_EQ(Names(modules), (std::vector<std::string>{"User"}));
        // File names inside the program folder are kept relative to it, both here and in the
        // stored list.
        EXPECT_EQ(modules.GetFileName(0), "User.KestrinModule");
        ASSERT_TRUE(m_home.Exists("User.KestrinModule"));
        EXPECT_EQ(ListedCount(), 1);
        EXPECT_EQ(Listed(0), "User.KestrinModule");
        // The globals of the modules are what script names resolve among.
        ASSERT_EQ(ScriptContext::InstalledGlobals().size(), 1u);
        EXPECT_EQ(ScriptContext::InstalledGlobals()[0].moduleId, modules.GetUserModuleId());
    }
    EXPECT_EQ(ModuleControl::Current(), nullptr);
    EXPECT_TRUE(ScriptContext::InstalledGlobals().empty());
    EXPECT_TRUE(m_boxes.Shown().empty());

    // The next start finds it.
    ModuleControl again;
    // The file is now both present and listed, so it loads without a box. A file that is present
    // but unlisted gets one, as a later test shows.
    EXPECT_EQ(Names(again), (std::vector<std::string>{"User"}));
    EXPECT_TRUE(m_boxes.Shown().empty());
}

TEST_F(ModuleControlTest, MisusesAreReportedWithTheirOwnCodes)
{
    ModuleControl modules;
    // Queues one box, runs the misuse and cuts the code out of the text: "ModuleControl 378 --
    // ..." gives "ModuleControl 378". If the marker is absent the whole text is returned, so a
    // failing comparison shows what the box really said.
    const auto reported = [&](const std::function<void()>& misuse) {
        m_boxes.ExpectBox(IDOK);
        misuse();
        const std::string text = m_boxes.Shown().back().text.c_str();
        const size_t at = text.find("ModuleControl ");
        return at == std::string::npos ? text : text.substr(at, text.find(" --", at) - at);
    };
    EXPECT_EQ(reported([&] { EXPECT_EQ(modules.GetModule(1), nullptr); }), "ModuleControl 378");
    EXPECT_EQ(reported([&] { EXPECT_EQ(modules.GetModule(-1), nullptr); }), "ModuleControl 378");
    // The two failures of GetUserModuleId differ by state: 467 while a module is installed but
    // none is called "User", and 459 once the last module has been uninstalled. The rename must
    // therefore come before the uninstall.
    modules.GetModule(0)->SetName("Renamed");
    EXPECT_EQ(reported([&] { EXPECT_EQ(modules.GetUserModuleId(), 0); }), "ModuleControl 467");
    ASSERT_TRUE(modules.Uninstall(0));
    EXPECT_EQ(reported([&] { EXPECT_EQ(modules.GetUserModuleId(), 0); }), "ModuleControl 459");
}

// Entry 1 is missing, so reading stops there: A is kept, while C is not loaded although its entry
// and its file both exist. One box covers the whole gap.
TEST_F(ModuleControlTest, AGapInTheListIsReportedOnceAndEndsTheReading)
{
    m_home.Write("a.KestrinModule", ModuleBytes("A"));
    m_home.Write("c.KestrinModule", ModuleBytes("C"));
    List({"a.KestrinModule", nullptr, "c.KestrinModule"});
    m_boxes.ExpectBox(IDOK);
    ModuleControl modules;
    EXPECT_EQ(Names(modules), (std::vector<std::string>{"User", "A"}));
    ASSERT_EQ(m_boxes.Shown().size(), 1u);
    EXPECT_EQ(m_boxes.Shown()[0].text, kRegistryProblem);
    EXPECT_EQ(m_boxes.Shown()[0].type & MB_ICONMASK, UINT(MB_ICONEXCLAMATION));
    // The control is still alive here, so the list was already rewritten during construction: User
    // at 0, A at 1, and C no longer in it.
    EXPECT_EQ(ListedCount(), 2);
    EXPECT_EQ(Listed(1), "a.KestrinModule");
}

// Failures of single modules do not stop the reading: a truncated file and a missing one each get
// a box of their own, and the good module after them is still loaded.
TEST_F(ModuleControlTest, ADamagedModuleIsNamedWithItsReasonAndLeftOnDisk)
{
    std::string damaged = ModuleBytes("Broken");
    // Cutting three bytes off the end makes the reader run out of data, which is the reason the
    // first box has to give.
    damaged.resize(damaged.size() - 3);
    m_home.Write("Broken.KestrinModule", damaged);
    m_home.Write("Good.KestrinModule", ModuleBytes("Good"));
    List({"Broken.KestrinModule", "Missing.KestrinModule", "Good.KestrinModule"});
    m_boxes.ExpectBox(IDOK);
    m_boxes.ExpectBox(IDOK);
    {
        ModuleControl modules;
        EXPECT_EQ(Names(modules), (std::vector<std::string>{"User", "Good"}));
        // A change gives the shutdown something to save, so the checks below run after a real save
        // and not just an idle exit.
        modules.FindByName("Good")->SetAuthor("changed");
    }
    const auto boxes = m_boxes.Shown();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].caption, "Error loading module");
    EXPECT_EQ(boxes[0].text, ("Problem loading module file " + m_home.Path() +
                              "\\Broken.KestrinModule: Unexpected end of file when loading a module.")
                                 .c_str());
    EXPECT_EQ(boxes[1].text,
              "The module \"Missing.KestrinModule\" couldn't be loaded. If the file has simply moved, and you wish to "
              "reinstall it, you can do so from the Modules tab of the Scripting window.");
    // The bytes must match exactly: dropping a module from the list must not touch its file. The
    // count of 2 below is User and Good.
    EXPECT_EQ(m_home.Read("Broken.KestrinModule"), damaged);
    EXPECT_EQ(ListedCount(), 2);
}

// Two boxes come in a fixed order: first that the file could not be loaded, then where it was
// moved. The new user module takes the old file name, so the damaged content must be renamed
// before that file is written.
TEST_F(ModuleControlTest, AUserModuleThatFailsToLoadIsMovedAsideNotOverwritten)
{
    const std::string first = "not a module at all";
    m_home.Write("User.KestrinModule", first);
    List({"User.KestrinModule"});
    m_boxes.ExpectBox(IDOK);
    m_boxes.ExpectBox(IDOK);
    { ModuleControl modules; }
    auto boxes = m_boxes.Shown();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].caption, "Error loading module");
    const std::string user = m_home / "User.KestrinModule";
    EXPECT_EQ(boxes[1].text, ("The user module file \"" + m_home.Path() + "\\User.KestrinModule\" couldn't be loaded, "
                              "so it has been renamed to \"" + m_home.Path() + "\\User.KestrinModule.bak\" to keep it "
                              "safe, and a new, empty user module has been made.")
                                 .c_str());
    // The copy holds the original bytes untouched, which leaves the user something to recover
    // from.
    EXPECT_EQ(m_home.Read("User.KestrinModule.bak"), first);
    // What stands in its place is a module again.
    ScriptModule written;
    MemoryFile in(m_home.Read("User.KestrinModule"));
    written.Read(in);
    EXPECT_EQ(written.GetName(), "User");

    // A second failure finds the first copy taken and uses a free name.
    const std::string second = "damaged again";
    // The first run left the file in the list, so this content too is loaded, fails and is moved
    // aside. With .bak taken, the next name is .bak2, and the first copy must survive.
    m_home.Write("User.KestrinModule", second);
    m_boxes.ExpectBox(IDOK);
    m_boxes.ExpectBox(IDOK);
    { ModuleControl modules; }
    EXPECT_EQ(m_home.Read("User.KestrinModule.bak"), first);
    EXPECT_EQ(m_home.Read("User.KestrinModule.bak2"), second);
    // Shown() keeps boxes from the whole test, so this is two for each of the two starts.
    EXPECT_EQ(m_boxes.Shown().size(), 4u);
}

// The file is valid but nothing lists it, so it is not loaded and there is no load error: one box
// instead of two, with a text that does not call the file bad.
TEST_F(ModuleControlTest, AnUnlistedUserModuleFileIsMovedAsideWithoutBlamingIt)
{
    // The settings were lost, the user's module file was not.
    const std::string kept = ModuleBytes("User");
    m_home.Write("User.KestrinModule", kept);
    m_boxes.ExpectBox(IDOK);
    { ModuleControl modules; }
    ASSERT_EQ(m_boxes.Shown().size(), 1u);
    EXPECT_EQ(m_boxes.Shown()[0].text,
              ("The user module file \"" + m_home.Path() + "\\User.KestrinModule\" is not in the list of installed "
               "modules, so it has been renamed to \"" + m_home.Path() + "\\User.KestrinModule.bak\" to keep it safe, "
               "and a new, empty user module has been made.")
                  .c_str());
    EXPECT_EQ(m_home.Read("User.KestrinModule.bak"), kept);
}

TEST_F(ModuleControlTest, SavingReplacesTheFileInOneStepAndTouchesNoOtherFile)
{
    m_home.Write("Mine.KestrinModule", ModuleBytes("Mine"));
    // The user's own file that happens to have the name a temporary file might take.
    m_home.Write("Mine.KestrinModule.tmp", "the user's notes");
    // User is not listed, so the control makes it at start-up, which accounts for the third name
    // in the folder listing below.
    List({"Mine.KestrinModule"});
    {
        ModuleControl modules;
        modules.FindByName("Mine")->SetAuthor("Ann");
    }
    EXPECT_EQ(m_home.Read("Mine.KestrinModule.tmp"), "the user's notes");
    ScriptModule saved;
    MemoryFile in(m_home.Read("Mine.KestrinModule"));
    saved.Read(in);
    EXPECT_EQ(saved.GetAuthor(), "Ann");
    // The complete folder listing shows that saving leaves no temporary file of its own behind,
    // besides sparing the user's .tmp file.
    EXPECT_EQ(m_home.List(), (std::vector<std::string>{"Mine.KestrinModule", "Mine.KestrinModule.tmp",
                                                        "User.KestrinModule"}));
}

TEST_F(ModuleControlTest, AFailedSaveLeavesTheOldFileWhole)
{
    const std::string old = ModuleBytes("Mine");
    m_home.Write("Mine.KestrinModule", old);
    List({"Mine.KestrinModule"});
    m_boxes.ExpectBox(IDOK);
    // Held by pointer so that destruction, which does the saving, can be made to happen inside
    // WithFullDisk. The user module's file is written here, before the limit applies.
    auto modules = std::make_unique<ModuleControl>();
    // Far more than the file size limit below lets any file hold.
    modules->FindByName("Mine")->AddFunction("Big")->SetSource(CString(std::string(200000, 'x')));
    WithFullDisk([&] { modules.reset(); });
    const auto boxes = m_boxes.Shown();
    ASSERT_GE(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text,
              "The module \"Mine\" couldn't be saved. Changes that you made to this module have been lost.");
    // A save that wrote straight into the file would have cut it short at the limit. The old bytes
    // must be intact, and the listing after this shows no half-written leftover.
    EXPECT_EQ(m_home.Read("Mine.KestrinModule"), old);
    EXPECT_EQ(m_home.List(), (std::vector<std::string>{"Mine.KestrinModule", "User.KestrinModule"}));
}

// Uninstalling saves first, and a failed save cancels it, so the edits stay in memory for another
// try. The box text lacks the sentence about lost changes that the failed save at exit adds.
TEST_F(ModuleControlTest, AnUninstallWhoseSaveFailsKeepsTheModuleAndItsChanges)
{
    const std::string old = ModuleBytes("Mine");
    m_home.Write("Mine.KestrinModule", old);
    List({"Mine.KestrinModule"});
    auto modules = std::make_unique<ModuleControl>();
    modules->FindByName("Mine")->AddFunction("Big")->SetSource(CString(std::string(200000, 'x')));
    m_boxes.ExpectBox(IDOK);
    BOOL removed = TRUE;
    // Index 1, because the user module that the control made for itself stands at 0.
    WithFullDisk([&] { removed = modules->Uninstall(1); });
    EXPECT_FALSE(removed);
    ASSERT_EQ(m_boxes.Shown().size(), 1u);
    EXPECT_EQ(m_boxes.Shown()[0].text, "The module \"Mine\" couldn't be saved.");
    EXPECT_EQ(Names(*modules), (std::vector<std::string>{"User", "Mine"}));
    EXPECT_EQ(m_home.Read("Mine.KestrinModule"), old);

    // With room on the disk again, the changes reach the file at exit.
    modules.reset();
    ScriptModule written;
    MemoryFile in(m_home.Read("Mine.KestrinModule"));
    written.Read(in);
    // FindFunction gives an index, so zero or more means that the function was found in the file.
    EXPECT_GE(written.FindFunction("Big"), 0);

    // A module with nothing unsaved goes even when its file cannot be written.
    modules = std::make_unique<ModuleControl>();
    // The file just reloaded contains the 200,000 character function, too large to be written
    // under the limit. The module is unchanged, though, so nothing would be lost and the uninstall
    // goes through.
    ASSERT_FALSE(modules->FindByName("Mine")->IsChanged());
    m_boxes.ExpectBox(IDOK);
    BOOL gone = FALSE;
    WithFullDisk([&] { gone = modules->Uninstall(1); });
    EXPECT_TRUE(gone);
    EXPECT_EQ(Names(*modules), (std::vector<std::string>{"User"}));
}

TEST_F(ModuleControlTest, FixedModulesAreNeverRewrittenChangedOnesAre)
{
    struct Case {
        int fixed;
        bool rewritten;
    };
    { ModuleControl first; }
    // A control has already come and gone, leaving a user module file on disk. Listing User in
    // each round therefore loads it without a box.
    for (const Case c : {Case{1, false}, Case{0, true}}) {
        const std::string bytes = ModuleBytes("Mod", [&](ScriptModule& m) {
            m.SetFixed(c.fixed);
            m.GetModuleVariables()->Add("iCount", 1);
        });
        m_home.Write("Mod.KestrinModule", bytes);
        List({"User.KestrinModule", "Mod.KestrinModule"});
        {
            ModuleControl modules;
            CVariable* value = nullptr;
            int access = 0;
            ASSERT_TRUE(modules.FindByName("Mod")->GetModuleVariables()->GetById(1, &value, &access));
            // The value is changed through the pointer and not by a setter of the module, and
            // IsChanged has to notice it all the same.
            value->GetComponent(0).num = 42;
            EXPECT_TRUE(modules.FindByName("Mod")->IsChanged());
        }
        // IsChanged was true in both rounds, so the fixed flag alone decides whether the file is
        // rewritten. The scope above has ended, so the exit save has been done.
        EXPECT_EQ(m_home.Read("Mod.KestrinModule") != bytes, c.rewritten) << "fixed " << c.fixed;
    }
}

TEST_F(ModuleControlTest, InstallKeepsTheCaseOfThePathAndRefusesASecondCopy)
{
    // Two files whose names differ only in case: the one named is the one installed.
    m_home.Write("Scripts/Greeter.KestrinModule", ModuleBytes("Greeter"));
    // Needs a file system that tells upper from lower case; otherwise this write would replace the
    // file before it.
    m_home.Write("Scripts/greeter.KestrinModule", ModuleBytes("Lower case"));
    ModuleControl modules;
    // The program folder as the file dialog might spell it: other capitals.
    CString folder = g_programFolder;
    // The folder part must match whatever its capitals, so that it can be stripped, while the rest
    // keeps its case: the stored name is "Scripts\\Greeter.KestrinModule". Lowering the whole path
    // would pick the wrong one of the two files.
    folder.MakeUpper();
    ScriptModule* installed = modules.Install(folder + "Scripts\\Greeter.KestrinModule");
    ASSERT_NE(installed, nullptr);
    EXPECT_EQ(installed->GetName(), "Greeter");
    EXPECT_EQ(modules.GetFileName(1), "Scripts\\Greeter.KestrinModule");
    EXPECT_TRUE(m_boxes.Shown().empty());

    m_boxes.ExpectBox(IDOK);
    EXPECT_EQ(modules.Install(g_programFolder + "Scripts\\Greeter.KestrinModule"), nullptr);
    ASSERT_EQ(m_boxes.Shown().size(), 1u);
    EXPECT_EQ(m_boxes.Shown()[0].caption, "Error loading module");
    EXPECT_EQ(m_boxes.Shown()[0].text, kAlreadyThere);
    EXPECT_EQ(Names(modules), (std::vector<std::string>{"User", "Greeter"}));

    // Other modules that only share a name, with an installed one or with the user's own.
    for (const char* name : {"Greeter", "User"}) {
        const std::string file = std::string("Other") + name + ".KestrinModule";
        m_home.Write(file, ModuleBytes(name));
        m_boxes.ExpectBox(IDOK);
        EXPECT_EQ(modules.Install(g_programFolder + file.c_str()), nullptr) << name;
        EXPECT_EQ(m_boxes.Shown().back().text, kAlreadyThere) << name;
    }
    EXPECT_EQ(Names(modules), (std::vector<std::string>{"User", "Greeter"}));

    // A file that is not there at all.
    m_boxes.ExpectBox(IDOK);
    EXPECT_EQ(modules.Install(g_programFolder + "Scripts\\Nothing.KestrinModule"), nullptr);
    EXPECT_EQ(m_boxes.Shown().back().text, "The attempt to load the module failed.");
    EXPECT_EQ(modules.GetCount(), 2);
}

// A created module exists just in memory until the control is destroyed. Its file name comes from
// the path and its own name from SetName, so New.KestrinModule loads again as "Fresh".
TEST_F(ModuleControlTest, CreatedModulesAreWrittenAtExit)
{
    {
        ModuleControl modules;
        ScriptModule* created = modules.CreateModule(g_programFolder + "New.KestrinModule");
        created->SetName("Fresh");
        EXPECT_EQ(modules.GetFileName(1), "New.KestrinModule");
        EXPECT_FALSE(m_home.Exists("New.KestrinModule"));
    }
    EXPECT_EQ(Listed(1), "New.KestrinModule");
    ModuleControl modules;
    EXPECT_EQ(Names(modules), (std::vector<std::string>{"User", "Fresh"}));
}

// With the preferences, their user menus and a pane for the output of
// start-up and shut-down functions.
class ModuleLifeTest : public ModuleControlTest {
protected:
    // The preferences come after the system variables and the command processor, and TearDown
    // deletes them before both. The pane becomes the current output once it has been created.
    void SetUp() override
    {
        g_systemVariables = new SystemVariables;
        g_commandProcessor = new CommandProcessor;
        g_state.userPrefs = new CUserPrefs;
        PumpPending();
        ASSERT_TRUE(m_top.CreateEx(0, nullptr, "top", WS_POPUP | WS_VISIBLE, RECT{0, 0, 600, 300}, nullptr, 0));
        ASSERT_TRUE(m_pane.Create(RECT{0, 0, 600, 300}, &m_top, 1));
        g_state.currentOutput = &m_pane;
    }
    void TearDown() override
    {
        // Cleared before the pane is destroyed, so that deleting the preferences, and the modules
        // with them, cannot write into a window that is gone.
        g_state.currentOutput = nullptr;
        m_pane.DestroyWindow();
        m_top.DestroyWindow();
        delete g_state.userPrefs;
        g_state.userPrefs = nullptr;
        delete g_commandProcessor;
        g_commandProcessor = nullptr;
        delete g_systemVariables;
        g_systemVariables = nullptr;
        PumpPending();
    }
    // Looked up at each call, since a restart or reset replaces the control: a reference or module
    // pointer kept from before one must not be used after it.
    ModuleControl& Modules() { return *g_state.userPrefs->GetModules(); }
    // The preferences (and with them the modules) made again after between().
    void Restart(const std::function<void()>& between)
    {
        // Deleting saves the modules and their list. Whatever between() writes comes after that,
        // so it is not overwritten, and the new preferences then load it.
        delete g_state.userPrefs;
        between();
        g_state.userPrefs = new CUserPrefs;
    }
    UserMenu& Menu(int which) { return *g_state.userPrefs->GetUserMenu(which); }
    // Pane lines naming a function that was asked to run.
    std::vector<std::string> Ran()
    {
        // Output may still be on its way to the pane, so pending messages are handled before the
        // lines are read.
        PumpPending();
        std::vector<std::string> ran;
        for (const std::string& line : PaneLines(m_pane)) {
            const size_t at = line.find("call the function ");
            // The phrase is 18 characters long, and the name runs from there to the next space.
            // Without such a space the length comes out huge and substr takes the rest of the
            // line. Nothing clears the pane, so a later call repeats the earlier names and
            // expected lists grow.
            if (at != std::string::npos)
                ran.push_back(line.substr(at + 18, line.find(' ', at + 18) - at - 18));
        }
        return ran;
    }
    // The functions get no compiled body. Running one makes the pane say so by name, which is the
    // line that Ran looks for.
    std::string WithFunctions(const char* name, std::initializer_list<const char*> functions)
    {
        return ModuleBytes(name, [&](ScriptModule& m) {
            for (const char* f : functions)
                m.AddFunction(f);
        });
    }

    CWnd m_top;
    COutputWnd m_pane{1};
};

// "a-b c" gives the prefix "abc" and "My module 2" gives "Mymodule2", to which Init or Shutdown is
// added. "a-b cInit" keeps characters that should have been dropped, and for "Quiet" neither the
// bare "Init" nor the lower-case "quietInit" counts.
TEST_F(ModuleLifeTest, StartUpAndShutDownFunctionsAreNamedAfterTheModulesLettersAndDigits)
{
    m_home.Write("abc.KestrinModule", WithFunctions("a-b c", {"abcInit", "abcShutdown", "a-b cInit", "Other"}));
    m_home.Write("two.KestrinModule", WithFunctions("My module 2", {"Mymodule2Shutdown", "Mymodule2Init"}));
    m_home.Write("none.KestrinModule", WithFunctions("Quiet", {"Init", "quietInit"}));
    Restart([&] { List({"User.KestrinModule", "abc.KestrinModule", "two.KestrinModule", "none.KestrinModule"}); });
    // Loading modules does not run their start-up functions by itself; that takes the call below.
    EXPECT_TRUE(Ran().empty());
    Modules().RunInitFunctions();
    EXPECT_EQ(Ran(), (std::vector<std::string>{"abcInit", "Mymodule2Init"}));
    Modules().RunShutdownFunctions();
    EXPECT_EQ(Ran(), (std::vector<std::string>{"abcInit", "Mymodule2Init", "abcShutdown", "Mymodule2Shutdown"}));
}

// A command word finds the last installed module's function in any letter case; start-up and
// shut-down run each module's own function all the same.
TEST_F(ModuleLifeTest, EachModuleRunsItsOwnStartUpAndShutDownFunction)
{
    m_home.Write("late.KestrinModule", WithFunctions("Late", {"userinit", "USERSHUTDOWN", "LateInit"}));
    Restart([&] { List({"User.KestrinModule", "late.KestrinModule"}); });
    // Added after the restart, because the module they belong to is a new object from then on.
    Modules().GetModule(0)->AddFunction("UserInit");
    Modules().GetModule(0)->AddFunction("UserShutdown");
    Modules().RunInitFunctions();
    EXPECT_EQ(Ran(), (std::vector<std::string>{"UserInit", "LateInit"}));
    Modules().RunShutdownFunctions();
    // Late has no LateShutdown, and its USERSHUTDOWN must not stand in for the user module's
    // function, so a single name is added.
    EXPECT_EQ(Ran(), (std::vector<std::string>{"UserInit", "LateInit", "UserShutdown"}));
}

TEST_F(ModuleLifeTest, InstallPutsMenuItemsInByCaptionAndUninstallTakesThemOut)
{
    // An item of that caption is there already; the other is new.
    Menu(UserMenu::Channel).AppendItem();
    Menu(UserMenu::Channel).Name(0) = "Greet";
    Menu(UserMenu::Channel).Function(0) = "/old";
    Menu(UserMenu::Both).AppendItem();
    Menu(UserMenu::Both).Name(0) = "Mine";
    const std::string bytes = WithFunctions("Greeter", {"GreeterInit", "GreeterShutdown"});
    // Menu items and a fixed flag are not set through the module's own calls;
    // a module that captured them from the menus carries them.
    ScriptModule source;
    {
        MemoryFile in(bytes);
        source.Read(in);
    }
    Menu(UserMenu::User).AppendItem();
    Menu(UserMenu::User).Name(0) = "Wave";
    Menu(UserMenu::User).Function(0) = "/me waves";
    Menu(UserMenu::User).Confirm(0) = 1;
    // CaptureMenus collects items by owner, so setting the module's id here makes this item part
    // of it. "Greet" with "/old" and "Mine" keep their own owner and are not captured.
    Menu(UserMenu::User).Owner(0) = int(source.GetId());
    Menu(UserMenu::Channel).AppendItem();
    Menu(UserMenu::Channel).Name(1) = "Greet";
    Menu(UserMenu::Channel).Function(1) = "Hello";
    Menu(UserMenu::Channel).Owner(1) = int(source.GetId());
    source.CaptureMenus();
    // The result follows the order of the menus, not the order of adding: the Channel item comes
    // first although Wave was appended earlier.
    EXPECT_EQ(source.GetMenuItems(), (std::vector<ScriptModule::MenuItem>{{"Greet", "Hello", 0, UserMenu::Channel},
                                                                           {"Wave", "/me waves", 1, UserMenu::User}}));
    // Takes the module's items out again, leaving "Greet" with "/old" and "Mine", so that what
    // appears after Install can have come just from the file.
    Menu(UserMenu::User).RemoveModuleItems(int(source.GetId()));
    Menu(UserMenu::Channel).RemoveModuleItems(int(source.GetId()));
    MemoryFile out;
    source.Write(out);
    m_home.Write("Greeter.KestrinModule", out.Bytes());

    ScriptModule* installed = Modules().Install(g_programFolder + "Greeter.KestrinModule");
    ASSERT_NE(installed, nullptr);
    const int id = int(installed->GetId());
    // Still one item: the existing "Greet" was taken over, with its function and owner replaced,
    // and not added a second time.
    ASSERT_EQ(Menu(UserMenu::Channel).GetCount(), 1);
    EXPECT_EQ(Menu(UserMenu::Channel).Function(0), "Hello");
    EXPECT_EQ(Menu(UserMenu::Channel).Owner(0), id);
    ASSERT_EQ(Menu(UserMenu::User).GetCount(), 1);
    EXPECT_EQ(Menu(UserMenu::User).Name(0), "Wave");
    EXPECT_EQ(Menu(UserMenu::User).Confirm(0), 1);
    EXPECT_EQ(Menu(UserMenu::User).Owner(0), id);
    EXPECT_EQ(Ran(), (std::vector<std::string>{"GreeterInit"}));

    // Makes the module changed, so that the uninstall has something to save and the file can be
    // checked for it.
    installed->SetAuthor("edited");
    ASSERT_TRUE(Modules().Uninstall(1));
    EXPECT_EQ(Ran(), (std::vector<std::string>{"GreeterInit", "GreeterShutdown"}));
    EXPECT_EQ(Names(Modules()), (std::vector<std::string>{"User"}));
    // The item taken over at install leaves with the module; the earlier "/old" is not brought
    // back.
    EXPECT_EQ(Menu(UserMenu::Channel).GetCount(), 0);
    EXPECT_EQ(Menu(UserMenu::User).GetCount(), 0);
    // Items of other modules stay.
    EXPECT_EQ(Menu(UserMenu::Both).GetCount(), 1);
    ScriptModule saved;
    MemoryFile in(m_home.Read("Greeter.KestrinModule"));
    saved.Read(in);
    EXPECT_EQ(saved.GetAuthor(), "edited");
    EXPECT_EQ(ScriptContext::InstalledGlobals().size(), 1u);
}

// A separator has no caption: the module's own are items of their own, and the user's
// separator is neither taken over at install nor taken away at uninstall.
TEST_F(ModuleLifeTest, AModulesSeparatorsAreItsOwnAndTheUsersSeparatorStays)
{
    UserMenu& menu = Menu(UserMenu::Channel);
    menu.AppendItem();
    menu.AppendItem();
    menu.Name(1) = "Mine";
    menu.Function(1) = "/me mine";
    // The owner an item has when nobody sets one, kept to show later that the user's items did not
    // change hands.
    const int user = menu.Owner(0);
    ScriptModule source;
    {
        MemoryFile in(WithFunctions("Bars", {}));
        source.Read(in);
    }
    // Matching by caption would pair these empty captions with the user's separator or with each
    // other, so a module with two separators around an item is the telling case.
    for (const char* caption : {"", "Op", ""}) {
        menu.AppendItem();
        menu.Name(menu.GetCount() - 1) = caption;
        menu.Owner(menu.GetCount() - 1) = int(source.GetId());
    }
    source.CaptureMenus();
    ASSERT_EQ(source.GetMenuItems().size(), 3u);
    menu.RemoveModuleItems(int(source.GetId()));
    MemoryFile out;
    source.Write(out);
    m_home.Write("Bars.KestrinModule", out.Bytes());

    ScriptModule* installed = Modules().Install(g_programFolder + "Bars.KestrinModule");
    ASSERT_NE(installed, nullptr);
    const int id = int(installed->GetId());
    // Two user items plus all three of the module's. Had the empty captions been matched, there
    // would be fewer.
    ASSERT_EQ(menu.GetCount(), 5);
    EXPECT_EQ(menu.Owner(0), user);
    EXPECT_EQ(menu.Owner(1), user);
    for (int i = 2; i < 5; ++i)
        EXPECT_EQ(menu.Owner(i), id) << i;
    EXPECT_EQ(menu.Name(3), "Op");

    ASSERT_TRUE(Modules().Uninstall(Modules().IndexOf(installed)));
    ASSERT_EQ(menu.GetCount(), 2);
    EXPECT_EQ(menu.Name(0), "");
    EXPECT_EQ(menu.Owner(0), user);
    EXPECT_EQ(menu.Name(1), "Mine");
}

TEST_F(ModuleLifeTest, InstallPutsSavedReactionsInTheListAndUninstallTakesThemOut)
{
    ReactionList& list = *g_state.userPrefs->GetReactions();
    // Somebody else's reaction stays throughout.
    list.Add(-1)->m_action = "UserOwn";
    ScriptModule source;
    {
        MemoryFile in(WithFunctions("Reactor", {"OnJoin"}));
        source.Read(in);
    }
    Reaction* mine = list.Add(-1);
    // Capturing goes by owner, as it does for menus, so "UserOwn" stays out of the module.
    mine->m_owner = source.GetId();
    mine->m_action = "OnJoin";
    mine->m_eventCode = 0x102;
    mine->m_channel = "#kestrin";
    mine->m_active = 1;
    // Taken before the capture, as the exact text the module is expected to store for this
    // reaction.
    const CString stored = mine->Serialise();
    source.CaptureReactions();
    EXPECT_EQ(source.GetReactions(), (std::vector<CString>{stored}));
    list.RemoveModuleReactions(source.GetId());
    ASSERT_EQ(list.GetCount(), 1);
    MemoryFile out;
    source.Write(out);
    m_home.Write("Reactor.KestrinModule", out.Bytes());

    ScriptModule* installed = Modules().Install(g_programFolder + "Reactor.KestrinModule");
    ASSERT_NE(installed, nullptr);
    ASSERT_EQ(list.GetCount(), 2);
    // The restored reaction must belong to the installed module, since removal at uninstall goes
    // by owner.
    EXPECT_EQ(list.At(1)->m_owner, installed->GetId());
    EXPECT_EQ(list.At(1)->m_action, "OnJoin");
    EXPECT_EQ(list.At(1)->m_channel, "#kestrin");
    EXPECT_EQ(list.At(1)->m_eventCode, DWORD(0x102));

    ASSERT_TRUE(Modules().Uninstall(Modules().IndexOf(installed)));
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.At(0)->m_action, "UserOwn");
}

TEST_F(ModuleLifeTest, UninstallIsRefusedWhileAScriptRuns)
{
    m_home.Write("Busy.KestrinModule", WithFunctions("Busy", {"BusyShutdown"}));
    ASSERT_NE(Modules().Install(g_programFolder + "Busy.KestrinModule"), nullptr);
    m_boxes.ExpectBox(IDOK);
    {
        // While this object lives, the program counts a script as running. The inner scope ends
        // it, after which the same uninstall succeeds.
        ScriptFunction::Running call;
        EXPECT_FALSE(Modules().Uninstall(1));
    }
    ASSERT_EQ(m_boxes.Shown().size(), 1u);
    EXPECT_EQ(m_boxes.Shown()[0].text,
              "A script is running, so no module can be uninstalled now. Try again when it has finished.");
    EXPECT_EQ(Names(Modules()), (std::vector<std::string>{"User", "Busy"}));
    // The refusal comes before the shut-down function is run, so a refused uninstall has no side
    // effects.
    EXPECT_TRUE(Ran().empty());
    EXPECT_TRUE(Modules().Uninstall(1));
}

class ScriptResetTest : public ModuleLifeTest {
protected:
    // A reset runs the shut-down function of every module and, once the modules are loaded
    // again, their start-up functions: uncompiled, each says so in the pane, so the lines tell
    // every reset that happened.
    void WatchResets()
    {
        // Both are added to the loaded module and not to its file. UserInit can run after the
        // reload because the reset saves the module first.
        Modules().GetModule(0)->AddFunction("UserShutdown");
        Modules().GetModule(0)->AddFunction("UserInit");
    }
    // Shut-down comes before start-up. The list holds a single pair, so a second reset would show
    // as extra names.
    const std::vector<std::string> kOneReset{"UserShutdown", "UserInit"};

    // Calls the command directly, without the command processor, and returns what it wrote. An
    // empty result means that it reported nothing.
    std::vector<std::string> Reset()
    {
        Lines sink;
        CVariable words[1];
        words[0].SetText(CString());
        m_command.Execute(words, CString(), CString(), &sink, nullptr);
        return sink.lines;
    }
    C_scScriptReset m_command;
};

TEST_F(ScriptResetTest, ResetsAtOnceWhenNoScriptRuns)
{
    WatchResets();
    Modules().GetModule(0)->SetAuthor("saved by the reset");
    EXPECT_TRUE(Reset().empty());
    EXPECT_EQ(Ran(), kOneReset);
    // Fetched again through Modules(), as the reset has made new module objects; the author can
    // have reached this one just by way of the file.
    EXPECT_EQ(Modules().GetModule(0)->GetAuthor(), "saved by the reset");
}

TEST_F(ScriptResetTest, WaitsForTheRunningScriptToEnd)
{
    Timer timer;
    // The timer is local to this test, so the global is cleared at the end, before the timer goes
    // and TearDown runs.
    g_timer = &timer;
    WatchResets();
    // The reset saves the module; until then the file does not have this.
    Modules().GetModule(0)->SetAuthor("pending");
    const auto saved = [&] { return m_home.Read("User.KestrinModule").find("pending") != std::string::npos; };
    {
        ScriptFunction::Running call;
        EXPECT_EQ(Reset(), (std::vector<std::string>{
                               "! The script system will be reset when the running script has finished."}));
        // Asked twice, it still resets once.
        Reset();
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        // The tick comes while the script still counts as running, so the waiting reset must hold
        // back and stay waiting.
        timer.Tick();
        EXPECT_TRUE(Ran().empty());
        EXPECT_FALSE(saved());
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    timer.Tick();
    EXPECT_TRUE(saved());
    EXPECT_EQ(Ran(), kOneReset);
    // Another tick shows that the second request did not leave a reset of its own behind.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    timer.Tick();
    EXPECT_EQ(Ran(), kOneReset);
    g_timer = nullptr;
}

TEST_F(ScriptResetTest, IsRefusedWhileAScriptRunsWhenNothingCanWaitForIt)
{
    // Without a timer there is nothing to put the reset off with, so it is refused with a
    // different text, and the module is not saved either.
    g_timer = nullptr;
    WatchResets();
    Modules().GetModule(0)->SetAuthor("not yet");
    ScriptFunction::Running call;
    EXPECT_EQ(Reset(), (std::vector<std::string>{"! The script system can't be reset while a script is running."}));
    EXPECT_TRUE(Ran().empty());
    EXPECT_EQ(m_home.Read("User.KestrinModule").find("not yet"), std::string::npos);
}

// Real scripts: the built-in commands, the compiler and a timer to wait on.
class RunningScriptTest : public ScriptResetTest {
protected:
    void SetUp() override
    {
        // Must come first: it creates the command processor that the group is inserted into.
        ScriptResetTest::SetUp();
        auto* group = new CommandGroup;
        AddBuiltInCommands(*group);
        g_commandProcessor->InsertGroup(group, 0);
        // Lets the compiler recognise command words by asking the command processor, so a script
        // line such as /ScriptReset can be compiled.
        g_isCommandWord = [](const CString& word) { return g_commandProcessor->IsCommand(word) != FALSE; };
        g_timer = &m_timer;
    }
    void TearDown() override
    {
        // Both globals are cleared before the base TearDown, which deletes the command processor
        // that the word check calls.
        g_timer = nullptr;
        g_isCommandWord = nullptr;
        ScriptResetTest::TearDown();
    }
    // Adds a function to the user module and compiles it. The locals have to be added before
    // Compile, which hands the function's variable list to the context that resolves names.
    ScriptFunction* Define(const char* name, const char* source, std::initializer_list<const char*> locals = {})
    {
        ScriptModule* module = Modules().GetModule(0);
        ScriptFunction* f = module->AddFunction(name);
        for (const char* local : locals)
            f->AddLocalVariable(local);
        Compile(*f, source);
        return f;
    }
    void Compile(ScriptFunction& f, const char* source)
    {
        ScriptModule* module = f.GetModule();
        ScriptContext context(int(module->GetId()), module->GetModuleVariables(), f.GetName(),
                              f.GetLocalVariables());
        CString message;
        int position = 0;
        std::unique_ptr<ParseTree> tree;
        // A fatal assertion needs a function returning void and leaves just this helper, not the
        // test. The function then keeps the body it had, and the compiler's message appears in the
        // failure.
        ASSERT_TRUE(m_grammar.Compile(source, &context, message, position, tree)) << message.c_str();
        f.SetCompiled(std::move(tree));
    }
    // Sends a line the way a user would enter it, through the command processor, and returns the
    // output. It comes back after any script the line started has ended.
    std::vector<std::string> Type(const char* line)
    {
        Lines sink;
        g_commandProcessor->ProcessLine(line, "", "", &sink);
        return sink.lines;
    }
    void TickLater()
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        m_timer.Tick();
    }
    // The reset saves the "User" module, so this shows whether it has run.
    bool Saved(const char* author)
    {
        return m_home.Read("User.KestrinModule").find(author) != std::string::npos;
    }

    ScriptGrammar m_grammar;
    Timer m_timer;
    HeadlessDialogs m_dialogs;
};

// The script that asks is itself the one running, so the request has to wait for it. The "[Again]"
// prefix marks the line as coming from that script.
TEST_F(RunningScriptTest, AScriptThatAsksForAResetGetsItOnceItHasEnded)
{
    WatchResets();
    Define("Again", "Again<>\n/ScriptReset\n");
    Modules().GetModule(0)->SetAuthor("reset by its script");
    EXPECT_EQ(Type("/Again"),
              (std::vector<std::string>{"[Again] ! The script system will be reset when the running script has finished."}));
    EXPECT_TRUE(Ran().empty());
    EXPECT_FALSE(Saved("reset by its script"));
    TickLater();
    EXPECT_EQ(Ran(), kOneReset);
    EXPECT_TRUE(Saved("reset by its script"));
}

TEST_F(RunningScriptTest, AResetAskedForByAStartUpFunctionDuringAResetSaysWhyNothingHappens)
{
    Modules().GetModule(0)->AddFunction("UserShutdown");
    // Compiled, unlike in WatchResets, so it leaves no "call the function" line. That is why Ran
    // lists UserShutdown alone even though UserInit did run.
    Define("UserInit", "UserInit<>\n/ScriptReset\n");
    EXPECT_TRUE(Reset().empty());
    bool told = false;
    // The function runs inside the reset and its output goes to the pane, not to the sink of the
    // outer command, so Reset returns nothing and the message is looked for here.
    for (const std::string& line : PaneLines(m_pane))
        told = told || line == "[UserInit] ! The script system is being reset already, so it isn't reset again.";
    EXPECT_TRUE(told);
    EXPECT_EQ(Ran(), std::vector<std::string>{"UserShutdown"});
    // Nothing was left waiting either.
    TickLater();
    EXPECT_EQ(Ran(), std::vector<std::string>{"UserShutdown"});
}

TEST_F(RunningScriptTest, WhileAScriptWaitsInTheLongRunTipNothingItRunsIsFreed)
{
    WatchResets();
    // The loop has no end of its own, so the script is sure to reach the dialog and can stop just
    // by being aborted.
    ScriptFunction* spin = Define("Spin", "Spin<> while (1) iA++;", {"iA"});
    Modules().GetModule(0)->SetAuthor("after the script");
    std::vector<std::string> typedDuring;
    // The callback runs while the dialog is open, that is, inside the Type("/Spin") call below,
    // with the script still in progress.
    m_dialogs.ExpectDialog(204u, [&](DialogDriver& d) {
        // The user, while the script waits: a reset, an uninstall, a recompile
        // and a removal of the very function that runs.
        typedDuring = Type("/ScriptReset");
        m_boxes.ExpectBox(IDOK);
        EXPECT_FALSE(Modules().Uninstall(0));
        Compile(*spin, "Spin<> iA = 1;");
        // From here on spin must not be used, as its function is no longer in the module. The
        // running call still has to finish without harm.
        Modules().GetModule(0)->RemoveFunction(Modules().GetModule(0)->FindFunction("Spin"));
        TickLater();
        // The key is held down until the script has returned. OK closes the dialog, the script
        // goes on, sees Pause and aborts; released earlier, the key could be missed and the loop
        // would continue.
        HeadlessDisplay::Active()->KeyDown(VK_PAUSE);
        d.Click(IDOK);
    });
    const std::vector<std::string> lines = Type("/Spin");
    HeadlessDisplay::Active()->KeyUp(VK_PAUSE);
    // The line still names Spin although the function was recompiled and removed meanwhile, so
    // what the running call needs was kept for it.
    EXPECT_EQ(lines, (std::vector<std::string>{"[Spin] User aborted script with Pause key."}));
    // There is no "[Spin]" prefix, because the command was typed by the user and not issued by the
    // script.
    EXPECT_EQ(typedDuring,
              (std::vector<std::string>{"! The script system will be reset when the running script has finished."}));
    EXPECT_TRUE(Ran().empty());
    EXPECT_FALSE(Saved("after the script"));
    // The tick inside the dialog did nothing, and the request outlived it: this first tick after
    // the script's end carries out the one reset.
    TickLater();
    EXPECT_EQ(Ran(), kOneReset);
    EXPECT_TRUE(Saved("after the script"));
}

}  // namespace
