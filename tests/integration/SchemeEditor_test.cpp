// The scheme editor against a real ngircd and a second client: /SchemeEdit in a joined channel
// makes a copy for that channel, the pages edit it, and one apply later the channel's window
// draws with it while another channel keeps its own; a click on the copy's hot spot runs its
// command, which the other user receives; and a scheme manager started again loads the edit.
#include "ClientSide.h"

#include "commands/BuiltInCommands.h"
#include "commands/CommandGroup.h"
#include "commands/CommandProcessor.h"
#include "core/Timer.h"
#include "schemes/Scheme.h"
#include "schemes/SchemeCommand.h"
#include "schemes/SchemeEditDialog.h"
#include "schemes/SchemeFadebox.h"
#include "schemes/SchemeHotspot.h"
#include "schemes/SchemeManager.h"
#include "schemes/SchemePageGraphics.h"
#include "schemes/SchemesWindow.h"
#include "support/NgircdTest.h"
#include "support/PaneImage.h"
#include "support/PeerClient.h"
#include "support/SurfaceCheck.h"
#include "support/TempDir.h"
#include "ui/SliderCtrl.h"
#include "windows/OutputBuffer.h"
#include "windows/OutputWnd.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

const COLORREF kGreen = RGB(0, 200, 0);

class SchemeEditorServerTest : public NgircdTest {
protected:
    void SetUp() override
    {
        NgircdTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        if (!PeerClient::Available())
            GTEST_SKIP() << "the second client is not installed (Debian packages \"" << PeerClient::Packages() << "\")";
        g_timer = new Timer;
        client = std::make_unique<ClientSide>(false);
        client->Configure(0, "127.0.0.1", Server().Port());
        g_commandProcessor = new CommandProcessor;
        auto* group = new CommandGroup;
        AddBuiltInCommands(*group);
        g_commandProcessor->InsertGroup(group, 0);
        // Made before any pane, as start-up makes it.
        g_schemeManager = new CSchemeManager;
    }
    void TearDown() override
    {
        if (g_schemesWindow) g_schemesWindow->SendMessage(WM_CLOSE);
        if (client && g_state.connected) {
            SendIRCLine("QUIT");
            PumpUntil([] { return g_state.connected == 0; });
        }
        // The control bar's pane came before the manager: the manager goes first.
        CSchemeManager* manager = g_schemeManager;
        g_schemeManager = nullptr;
        delete manager;
        client.reset();
        delete g_commandProcessor;
        g_commandProcessor = nullptr;
        delete g_timer;
        g_timer = nullptr;
        NgircdTest::TearDown();
    }

    // The line as typed in the window of `channel`.
    static void Type(const char* line, const char* channel)
    {
        COutputBuffer nowhere;
        g_commandProcessor->ProcessLine(line, channel, "", &nowhere);
    }
    static DialogDriver Page() { return DialogDriver(g_schemesWindow->GetSheet().GetActivePage()->m_hWnd); }
    // Pixels of the colour in a channel's pane, brought forward over the editor.
    static int Shown(CChanWnd& window, COLORREF colour)
    {
        window.BringForward();
        window.GetPane()->Invalidate(FALSE);
        window.GetPane()->UpdateWindow();
        return CountPixels(PaneImage(window, *window.GetPane()), colour);
    }

    std::unique_ptr<ClientSide> client;
    PeerClient bob;
    TempDir files;
};

TEST_F(SchemeEditorServerTest, AnEditedCopyServesItsChannelItsHotspotSpeaksAndItLoadsAgain)
{
    // On screen, as start-up shows it.
    client->main->ShowWindow(SW_SHOW);
    WatchedConnectDlg dialog;
    ASSERT_EQ(client->ConnectThroughTheDialog(dialog), 0);
    ASSERT_EQ(g_state.connected, 1);
    ASSERT_TRUE(bob.Connect(Server().Port(), "bob"));
    ASSERT_TRUE(bob.Join("#test"));
    Type("/join #test", "");
    Type("/join #other", "");
    ASSERT_TRUE(PumpUntil([&] { return client->ChannelWindow("#test") && client->ChannelWindow("#other"); }));
    CChanWnd* test = client->ChannelWindow("#test");
    CChanWnd* other = client->ChannelWindow("#other");
    ASSERT_EQ(g_schemeManager->FindSchemeFor(test), g_schemeManager->GetScheme(0));
    ASSERT_TRUE(WhilePumping([&] { return bob.WaitForJoin("#test", "kestrin"); }));

    // The default serves every channel: the dialog proposes a new copy, saved where it is named.
    const std::string path = files / "test.KestrinScheme";
    client->dialogs.ExpectDialog(CSchemeEditDialog::IDD, [](DialogDriver& d) { d.Click(IDOK); });
    client->dialogs.ExpectFileDialog(path.c_str());
    Type("/SchemeEdit #test", "#test");
    ASSERT_NE(g_schemesWindow, nullptr);
    ASSERT_EQ(g_schemeManager->GetCount(), 2);
    EXPECT_EQ(g_schemesWindow->GetSlot(), 1);

    // On the graphics page: a fade box, opaque green, over the top left of the pane; then a hot spot whose
    // click runs a command line.
    ASSERT_TRUE(g_schemesWindow->GetSheet().SetActivePage(CSchemesWindow::GraphicsPage));
    PumpPending();
    client->dialogs.ExpectMenuItem("Fadebox");
    Page().Click(CSchemePageGraphics::AddButton);
    client->dialogs.ExpectColorDialog(kGreen);
    {
        DialogDriver page = Page();
        const HWND swatch = page.Item(CSchemePageGraphics::ColourSwatch);
        ::SendMessage(swatch, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
        ::SendMessage(swatch, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
        ASSERT_EQ(client->dialogs.ColorDialogs().size(), 1u) << "the swatch opens the colour chooser";
        CWnd* slider = CWnd::FromHandle(page.Item(CSchemePageGraphics::Opacity));
        static_cast<CSliderCtrl*>(slider)->SetPos(256);
        ::SendMessage(page.Dialog(), WM_HSCROLL, SB_THUMBPOSITION, reinterpret_cast<LPARAM>(slider->m_hWnd));
    }
    client->dialogs.ExpectMenuItem("Hotspot");
    Page().Click(CSchemePageGraphics::AddButton);
    Page().Click(CSchemePageGraphics::CommandAction);
    Page().SetText(CSchemePageGraphics::ActionText, "/msg #test pressed the hot spot");
    EXPECT_EQ(Shown(*test, kGreen), 0) << "nothing is applied before the wait is over";

    // One apply later #test draws with the copy, #other with the default.
    ASSERT_TRUE(PumpUntil([&] { return g_schemeManager->GetScheme(1)->GetDrawOrder().GetCount() == 2; },
                          std::chrono::seconds(CSchemesWindow::ApplySeconds + 10)));
    EXPECT_EQ(g_schemeManager->FindSchemeFor(test), g_schemeManager->GetScheme(1));
    EXPECT_EQ(g_schemeManager->FindSchemeFor(other), g_schemeManager->GetScheme(0));
    RECT pane;
    test->GetPane()->GetClientRect(&pane);
    const RECT box = g_schemeManager->GetScheme(1)->GetDrawOrder().GetItem(0)->GetRect(pane.right, pane.bottom, 0, 0);
    const int area = (box.right - box.left) * (box.bottom - box.top);
    ASSERT_GT(area, 1000);
    // The channel's text is drawn over the box: most of it shows the box's colour.
    const int green = Shown(*test, kGreen);
    EXPECT_GT(green, area * 3 / 4) << "the channel's pane repainted with the fade box";
    EXPECT_LE(green, area);
    EXPECT_EQ(Shown(*other, kGreen), 0) << "the other channel keeps the default";

    // The hot spot sits at the pane's top left corner; a click there runs its command.
    const auto* hotspot = dynamic_cast<const CSchemeHotspot*>(g_schemeManager->GetScheme(1)->GetDrawOrder().GetItem(1));
    ASSERT_NE(hotspot, nullptr);
    const RECT spot = hotspot->GetRect(pane.right, pane.bottom, 0, 0);
    POINT at{(spot.left + spot.right) / 2, (spot.top + spot.bottom) / 2};
    test->GetPane()->ClientToScreen(&at);
    HeadlessDisplay& screen = *HeadlessDisplay::Active();
    screen.MouseMove(at);
    PumpPending();
    screen.MouseDown(at);
    PumpPending();
    screen.MouseUp(at);
    EXPECT_TRUE(WhilePumping([&] { return bob.WaitForMessage("#test", "pressed the hot spot"); },
                             std::chrono::seconds(40)));

    // Closing saves; a scheme manager started again loads the edit for #test alone.
    g_schemesWindow->SendMessage(WM_CLOSE);
    PumpPending();
    ASSERT_EQ(g_schemesWindow, nullptr);
    g_schemeManager->Save();
    const CSchemeManager restarted;
    ASSERT_EQ(restarted.GetCount(), 2);
    const CScheme& loaded = *restarted.GetScheme(1);
    EXPECT_EQ(restarted.GetPath(1), path.c_str());
    EXPECT_EQ(loaded.GetUsage().GetModeText(), "#test ");
    ASSERT_EQ(loaded.GetDrawOrder().GetCount(), 2);
    const auto* fadebox = dynamic_cast<const CSchemeFadebox*>(loaded.GetDrawOrder().GetItem(0));
    ASSERT_NE(fadebox, nullptr);
    EXPECT_EQ(fadebox->GetColour(), kGreen);
    EXPECT_EQ(fadebox->GetOpacity(), 256);
    const auto* spotAgain = dynamic_cast<const CSchemeHotspot*>(loaded.GetDrawOrder().GetItem(1));
    ASSERT_NE(spotAgain, nullptr);
    const auto* command = dynamic_cast<const CSchemeCommand*>(spotAgain->GetAction());
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->GetCommand(), "/msg #test pressed the hot spot");
}

}  // namespace
