// The scripting window on a real X server with the sdl display: the intro page, the editor
// showing a module's compiled function with its locals, the global-variables dialog of that
// module, and the aliases page showing an alias. Each is photographed, checked for text where
// the content shows, and saved for a person to look at.
#include "Framework.h"
#include "core/GlobalState.h"
#include "core/UserPrefs.h"
#include "display/sdl/SdlDisplay.h"
#include "script/ModuleControl.h"
#include "script/ScriptAliases.h"
#include "script/ScriptContext.h"
#include "script/ScriptGrammar.h"
#include "script/ScriptModule.h"
#include "script/ScriptWindow.h"
#include "support/HeadlessDialogs.h"
#include "support/Pump.h"
#include "support/TempConfig.h"
#include "support/TempDir.h"
#include "tests/gui/ScreenImage.h"
#include "windows/OneShotDialog.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// Dark pixels (text) inside a window's area of the screen.
int TextPixels(const Surface& shot, HWND window)
{
    RECT r{};
    GetWindowRect(window, &r);
    // The area is drawn in by 3 pixels on each side so that a dark border is not counted as text:
    // a window from 100,50 to 200,90 is counted from 103,53 to 197,87.
    return CountNear(shot, RGB(0, 0, 0), 60, RECT{r.left + 3, r.top + 3, r.right - 3, r.bottom - 3});
}

// The screen once what was just changed has reached it.
Surface Settle(SdlDisplay* sdl, const std::string& xDisplay, HWND frame, const RECT& at)
{
    // Messages are pumped for the whole 600 ms, as the windows paint only while their messages are
    // handled. The condition looks at nothing but the clock, so the 5 seconds are just an upper
    // limit.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(600);
    PumpUntil([&] { return std::chrono::steady_clock::now() >= until; }, std::chrono::seconds(5));
    return ShootActiveFrame(sdl, xDisplay, frame, at);
}

// The context takes the function's name and local variables, so the locals must be added before
// this is called. A failed ASSERT here leaves only this function; the caller goes on with a
// function that has no compiled tree.
void Compile(ScriptModule& module, ScriptFunction& function)
{
    const ScriptContext context(int(module.GetId()), module.GetModuleVariables(), function.GetName(),
                                function.GetLocalVariables());
    CString message;
    int position = 0;
    std::unique_ptr<ParseTree> tree;
    ASSERT_TRUE(g_scriptGrammar->Compile(function.GetSource(), &context, message, position, tree)) << message.c_str();
    function.SetCompiled(std::move(tree));
}

// Photographed from inside the dialog's own loop, by a timer of the page that opened it.
std::string g_x, g_globalsPath;
// These globals carry values into and out of the timer callback, which has no parameter for them:
// display and path are set before the dialog opens, the results are read after it has closed.
SdlDisplay* g_sdl = nullptr;
int g_globalsText = 0;
// The module's and the system's variables as the dialog lists them.
std::vector<std::vector<CString>> g_globalsShown;

void PhotographGlobals(HWND owner, UINT, UINT_PTR id, DWORD)
{
    // A timer repeats until it is killed, so it is stopped first; another round would photograph
    // and close whatever window was active by then.
    KillTimer(owner, id);
    const HWND dialog = GetActiveWindow();
    RECT r{};
    GetWindowRect(dialog, &r);
    const Surface shot = ShootActiveFrame(g_sdl, g_x, dialog, r);
    Surface out(r.right - r.left, r.bottom - r.top);
    // The shot is in screen coordinates, the saved picture starts at the dialog's corner: with the
    // dialog at 120,80, pixel 5,5 comes from 125,85.
    for (int y = 0; y < out.Height(); ++y)
        for (int x = 0; x < out.Width(); ++x) out.SetPixel(x, y, shot.GetPixel(r.left + x, r.top + y));
    SavePicture(out, g_globalsPath);
    // Counted in the full shot, not in the cut-out, because TextPixels works with screen
    // coordinates.
    g_globalsText = TextPixels(shot, GetDlgItem(dialog, 1076)) + TextPixels(shot, GetDlgItem(dialog, 1084));
    const DialogDriver lists(dialog);
    // The lists are read while the dialog still exists, before OK is posted.
    g_globalsShown = {lists.Items(1076), lists.Items(1084)};
    // Posted rather than sent, so this callback returns before the dialog's loop handles OK and
    // ends.
    PostMessage(dialog, WM_COMMAND, IDOK, 0);
}

void ShowAndCheck(const std::string& xDisplay, const std::string& introPath)
{
    SdlDisplay* sdl = StartSdlDisplay(xDisplay);
    ASSERT_NE(sdl, nullptr) << "the sdl display did not start on " << xDisplay;
    g_sdl = sdl;
    g_x = xDisplay;
    const std::string folder = std::filesystem::path(introPath).parent_path().string();
    g_globalsPath = folder + "/gui-Scripting-GlobalVariables.png";
    TempConfig config;
    TempDir files;
    files.MakeCurrent();
    CWinApp app{"Kestrin"};
    app.SetRegistryKey("Orvanne");
    // Comes after SetRegistryKey, which decides where the profile values are stored, and before
    // any window opens.
    app.WriteProfileInt(COneShotDialog::kSection, "61220", 1);
    auto prefs = std::make_unique<CUserPrefs>();
    // The global only borrows the object; the unique_ptr owns it. The same holds for the grammar
    // below, and both globals are cleared at the end before the owners go.
    g_state.userPrefs = prefs.get();
    auto grammar = std::make_unique<ScriptGrammar>();
    g_scriptGrammar = grammar.get();
    {
        ModuleControl& modules = *prefs->GetModules();
        ScriptModule* user = modules.FindByName("User");
        int arguments = 0;
        ScriptFunction* alias = user->AddFunction("Hello");
        alias->SetSource(CScriptAliases::MakeSource("Hello", "/msg %sC% Hello %sA1%, welcome to %sC%!\r\n/me waves\r\n",
                                                    arguments));
        // The alias text uses %sA1%, so the variable has to be among the locals when the source is
        // compiled.
        alias->AddLocalVariable("sA1");
        Compile(*user, *alias);
        ScriptModule* greetings = modules.CreateModule("Greetings.KestrinModule");
        greetings->SetName("Greetings");
        greetings->SetAuthor("Kestrin tests");
        greetings->GetModuleVariables()->Add("sGreeting", 1);
        greetings->GetModuleVariables()->Add("iGreeted", 2);
        greetings->GetGlobalVariables()->Add("sLastGreetedP", 3);
        // Access 2 is what the dialog lists as [AnyW]; the two module variables, left as added,
        // are expected as [ModW].
        greetings->GetGlobalVariables()->SetAccess("sLastGreetedP", 2);
        ScriptFunction* greet = greetings->AddFunction("Greet");
        greet->AddLocalVariable("iCount");
        greet->AddLocalVariable("sWho");
        greet->SetSource("Greet <sWho>\r\n{\r\n  iCount = 3;\r\n  while (iCount > 0)\r\n    {\r\n"
                         "    /msg %sWho% Hello number %iCount%\r\n    iCount -= 1;\r\n    }\r\n}\r\n");
        Compile(*greetings, *greet);
        greetings->AddFunction("Farewell")->SetSource("Farewell <>\r\n{\r\n/me waves goodbye\r\n}\r\n");

        // Allocated with new and not deleted here, since an MFC frame window deletes itself when
        // its window is destroyed.
        auto* frame = new CMDIFrameWnd;
        const RECT at{20, 20, 900, 700};
        ASSERT_TRUE(frame->Create(nullptr, "Kestrin", WS_OVERLAPPEDWINDOW | WS_VISIBLE, at));
        app.m_pMainWnd = frame;
        const HWND frameHwnd = frame->m_hWnd;
        CScriptWindow::Open();
        ASSERT_NE(g_scriptWindow, nullptr);
        CPropertySheet& sheet = g_scriptWindow->GetSheet();

        Surface shot = Settle(sdl, xDisplay, frameHwnd, at);
        SavePicture(shot, introPath);
        EXPECT_GT(TextPixels(shot, sheet.GetActivePage()->m_hWnd), 2000) << "the intro's paragraphs";

        // A page with a module and one of its functions (or aliases) chosen, photographed.
        auto show = [&](int number, const char* module, const char* function, const char* png) {
            // The page is switched first, because the driver below takes the handle of whichever
            // page is active.
            EXPECT_TRUE(sheet.SetActivePage(number));
            DialogDriver page(sheet.GetActivePage()->m_hWnd);
            page.SelectString(1066, module);
            page.SelectString(1067, function);
            // Assigns the outer shot, so the pixel checks after each call of show look at the new
            // page.
            shot = Settle(sdl, xDisplay, frameHwnd, at);
            SavePicture(shot, folder + "/" + png);
            return page;
        };
        DialogDriver editor = show(CScriptWindow::EditorPage, "Greetings", "Greet", "gui-Scripting-Editor.png");
        EXPECT_GT(TextPixels(shot, editor.Item(1074)), 400) << "the function's source";
        EXPECT_GT(TextPixels(shot, editor.Item(1070)), 60) << "its locals";
        EXPECT_EQ(editor.Text(1074), greet->GetSource());
        EXPECT_EQ(editor.Items(1070), (std::vector<CString>{"iCount", "sWho"}));

        // The timer must be set before the click: the click does not return until the dialog
        // closes, and only the callback closes it.
        SetTimer(editor.Dialog(), 77, 400, &PhotographGlobals);
        editor.Click(1073);
        EXPECT_GT(g_globalsText, 150) << "the module's variables in both lists";
        EXPECT_EQ(g_globalsShown, (std::vector<std::vector<CString>>{{"sGreeting [ModW]", "iGreeted [ModW]"},
                                                                     {"sLastGreetedP [AnyW]"}}));

        DialogDriver aliases = show(CScriptWindow::AliasesPage, "User", "Hello", "gui-Scripting-Aliases.png");
        EXPECT_GT(TextPixels(shot, aliases.Item(1074)), 300) << "the alias's lines";
        // The page is expected to show the lines as given to MakeSource, not the source made from
        // them.
        EXPECT_EQ(aliases.Text(1074), "/msg %sC% Hello %sA1%, welcome to %sC%!\r\n/me waves\r\n");

        DestroyWindow(frameHwnd);
        PumpPending();
        // The frame object is gone by now, so the application must not keep its pointer.
        app.m_pMainWnd = nullptr;
    }
    g_scriptGrammar = nullptr;
    g_state.userPrefs = nullptr;
}

TEST(ScriptingGuiTest, TheScriptingPagesAndTheGlobalVariablesDialogWithAModuleAndAnAlias)
{
    PhotographOnXvfb("gui-Scripting-Intro.png", ShowAndCheck);
    // The callback is handed the intro's path alone and saves the other three pictures in the same
    // folder, hence the separate check by name.
    for (const char* name : {"gui-Scripting-Editor.png", "gui-Scripting-GlobalVariables.png", "gui-Scripting-Aliases.png"})
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::current_path() / name)) << name;
}

}  // namespace
