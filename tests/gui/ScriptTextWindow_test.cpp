// A script's text window on a real X server: the user types /WndTextNew and /WndTextWrite lines,
// some of them coloured, into the command-line window, and the command processor runs them. The
// window that opens is photographed, checked for its lines in their colours, and saved for a
// person to look at.
#include "Framework.h"
#include "commands/BuiltInCommands.h"
#include "commands/CommandGroup.h"
#include "commands/CommandProcessor.h"
#include "core/GlobalState.h"
#include "core/UserPrefs.h"
#include "display/sdl/SdlDisplay.h"
#include "schemes/Scheme.h"
#include "schemes/SchemeManager.h"
#include "support/PaneLines.h"
#include "support/Pump.h"
#include "support/SurfaceCheck.h"
#include "support/TempConfig.h"
#include "tests/gui/ScreenImage.h"
#include "windows/CommandLineWindow.h"
#include "windows/InputWnd.h"
#include "windows/OutputWnd.h"
#include "windows/SwitchBarWnd.h"
#include "windows/TextWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Runs in the child process that PhotographOnXvfb starts. It builds settings, schemes, commands
// and windows in that order, and takes them down windows first. A failed ASSERT returns at once
// and skips the teardown at the end.
void ShowAndCheck(const std::string& xDisplay, const std::string& pngPath)
{
    SdlDisplay* sdl = StartSdlDisplay(xDisplay);
    ASSERT_NE(sdl, nullptr) << "the sdl display did not start on " << xDisplay;
    TempConfig config;
    CWinApp app{"Kestrin"};
    app.SetRegistryKey("Orvanne");
    auto prefs = std::make_unique<CUserPrefs>();
    // The global only borrows the pointer; prefs keeps ownership, so the global is cleared before
    // this function returns.
    g_state.userPrefs = prefs.get();
    g_schemeManager = new CSchemeManager;
    // The commands as start-up gives them to the processor.
    auto* commands = new CommandGroup;
    AddBuiltInCommands(*commands);
    g_commandProcessor = new CommandProcessor;
    g_commandProcessor->InsertGroup(commands, 0);

    // 800 by 600, inside the 1024 by 768 screen. ShootActiveFrame looks for the active caption
    // colour at (44, 35), 4 right of and 5 below this corner.
    const RECT at{40, 30, 840, 630};
    auto* frame = new CMDIFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, "Kestrin", WS_OVERLAPPEDWINDOW | WS_VISIBLE, at));
    const HWND frameHwnd = frame->m_hWnd;
    app.m_pMainWnd = frame;
    frame->EnableDocking(CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM);
    auto* bar = new CSwitchBarWnd;
    ASSERT_TRUE(bar->Create(frame));
    {
        auto* commandLine = new CCommandLineWindow;
        ASSERT_TRUE(commandLine->Create());
        // Replaces the whole input line, then sends Enter as a character; the pump handles
        // whatever the command posted before the next line is typed.
        auto type = [&](const std::string& line) {
            commandLine->GetInput()->SetWindowText(line.c_str());
            commandLine->GetInput()->SendMessage(WM_CHAR, '\r', 1);
            PumpPending();
        };
        type("/WndTextNew notes Script-notes NotesClosed NotesTyped");
        // The lookup goes through the switch bar, so the bar has to exist before the command runs.
        // The cast also gives null for a window of another kind.
        CTextWindow* window = dynamic_cast<CTextWindow*>(g_switchBar->FindTextWindow("notes"));
        ASSERT_NE(window, nullptr) << "/WndTextNew made no window";
        window->MoveWindow(20, 90, 560, 300);
        type("/WndTextWrite notes \x02" "Notes from the script\x02");
        // The literal is split because 4 and A are hex digits: unsplit, the escape would read on
        // as \x034A. The number after \x03 picks the colour, and a bare \x03 goes back to the
        // plain one.
        type("/WndTextWrite notes \x03" "4Alert:\x03 the server restarts at 10:00 tonight");
        type("/WndTextWrite notes \x03" "3Friends on line:\x03 alice, bob and carol");
        type("/WndTextWrite notes \x03" "12Reminder:\x03 3 new memos are waiting");
        type("/WndTextWrite notes Back to the plain colour for the last line.");
        // The next line, typed but not yet sent.
        commandLine->GetInput()->SetWindowText("/WndTextClose notes");
        window->MDIActivate();

        const Surface shot = ShootActiveFrame(sdl, xDisplay, frameHwnd, at);
        ASSERT_FALSE(shot.IsEmpty());
        // Saved ahead of the checks, so a failing run still leaves its picture.
        SavePicture(shot, pngPath);

        CString title;
        window->GetWindowText(title);
        EXPECT_EQ(title, "Script-notes");
        EXPECT_NE(window->GetInput(), nullptr) << "an input command gives an input line";
        // The control codes and colour numbers must be gone from the text, with the lines in the
        // order typed.
        EXPECT_EQ(PaneLines(*window->GetPane()),
                  (std::vector<std::string>{"Notes from the script", "Alert: the server restarts at 10:00 tonight",
                                            "Friends on line: alice, bob and carol", "Reminder: 3 new memos are waiting",
                                            "Back to the plain colour for the last line."}));
        // Each coloured word shows in its colour inside the pane, the rest in the plain one.
        RECT pane{};
        // Screen coordinates fit the picture directly, as it covers the whole screen from (0, 0).
        window->GetPane()->GetWindowRect(&pane);
        const CSchemeColourMap& colours = g_schemeManager->GetScheme(0)->GetColourMap();
        // 4 is "Alert:", 3 is "Friends on line:" and 12 is "Reminder:".
        for (int colour : {4, 3, 12})
            EXPECT_GT(CountPixels(shot, colours.GetColour(colour), pane), 40) << "colour " << colour;
        EXPECT_GT(CountPixels(shot, colours.GetColour(1), pane), 400) << "the plain text";
    }
    // The windows go while the processor, schemes and preferences they may use still exist.
    DestroyWindow(frameHwnd);
    PumpPending();
    app.m_pMainWnd = nullptr;
    delete g_commandProcessor;
    g_commandProcessor = nullptr;
    delete g_schemeManager;
    g_schemeManager = nullptr;
    g_state.userPrefs = nullptr;
}

// The picture must exist afterwards, so the test also fails when ShowAndCheck stops before saving
// it.
TEST(ScriptTextWindowGuiTest, LinesTypedAsCommandsFillAScriptTextWindowInTheirColoursOnARealXServer)
{
    PhotographOnXvfb("gui-Scripting-TextWindow.png", ShowAndCheck);
}

}  // namespace
