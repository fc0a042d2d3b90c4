// The scheme editor window in a real MDI frame with the test clock: one at a
// time, applies 3 s after the last change but never while a page's dialog is
// open, saves when it closes, and its pages' dialogs close as asked.
#include "schemes/SchemesWindow.h"

#include "Framework.h"
#include "base/Clock.h"
#include "core/GlobalState.h"
#include "core/Timer.h"
#include "core/UserPrefs.h"
#include "core/Utilities.h"
#include "schemes/BitmapFiles.h"
#include "schemes/OpenSchemeImageDialog.h"
#include "schemes/Scheme.h"
#include "schemes/SchemeEditDialog.h"
#include "schemes/SchemeCommand.h"
#include "schemes/SchemeFadebox.h"
#include "schemes/SchemeHotspot.h"
#include "schemes/SchemeImage.h"
#include "schemes/SchemeSound.h"
#include "schemes/SchemeURL.h"
#include "schemes/SchemeManager.h"
#include "schemes/SchemePageText.h"
#include "schemes/SelectSchemeSoundDialog.h"
#include "support/HeadlessBoxes.h"
#include "support/HeadlessDialogs.h"
#include "support/Pump.h"
#include "support/TempConfig.h"
#include "support/TempDir.h"
#include "support/WaveImage.h"
#include "ui/MDIFrameWnd.h"
#include "ui/WinApp.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Control ids on the usage, text and sounds pages. They are looked up on the active page, so that
// page has to be in front when one is used.
constexpr int kUsageChannelBox = 1193;
constexpr int kSpecificChannels = 1247;
constexpr int kTextSwatches = 1270;
constexpr int kStandardColours = 1262;
constexpr int kSoundsAdd = 1080;

// Builds what the editor needs around it: preferences, timer, scheme manager and frame, all
// reached through globals. Each test gets new ones, and the destructor puts the globals back.
class SchemesWindowTest : public ::testing::Test {
protected:
    SchemesWindowTest()
    {
        // The clock is frozen before anything that could read it is made. From here on time passes
        // only in Wait.
        ClockForTests::Freeze(100000);
        m_home.MakeCurrent();
        m_savedFolder = g_programFolder;
        // The program folder is joined directly with file names, so it needs its closing
        // separator.
        g_programFolder = CString(m_home.Path().c_str()) + "\\";
        m_app.SetRegistryKey("Orvanne");
        // Preferences and timer are in their globals before the manager and the frame are made, so
        // that code run while these are being created finds them.
        m_prefs = std::make_unique<CUserPrefs>();
        g_state.userPrefs = m_prefs.get();
        g_timer = &m_timer;
        m_manager = std::make_unique<CSchemeManager>();
        g_schemeManager = m_manager.get();
        m_frame = new CMDIFrameWnd;
        EXPECT_TRUE(m_frame->Create(nullptr, "Kestrin", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{0, 0, 1000, 760}));
        // The handle is kept apart from the pointer: the destructor can ask whether the window
        // still exists without touching an object that may be gone.
        m_frameHwnd = m_frame->m_hWnd;
        m_app.m_pMainWnd = m_frame;
    }
    // Takes things down in the opposite order. The frame goes first and its messages are pumped
    // while manager, timer and preferences still exist, since closing an open editor uses them.
    ~SchemesWindowTest() override
    {
        if (IsWindow(m_frameHwnd))
            DestroyWindow(m_frameHwnd);
        PumpPending();
        m_app.m_pMainWnd = nullptr;
        // The global is cleared before the object dies, so nothing run by its destructor can reach
        // it that way.
        g_schemeManager = nullptr;
        m_manager.reset();
        g_timer = nullptr;
        g_state.userPrefs = nullptr;
        m_prefs.reset();
        g_programFolder = m_savedFolder;
        ClockForTests::Release();
    }

    // A scheme for every channel, installed in slot 1, and the editor open on it.
    CSchemesWindow& OpenInstalled(int page)
    {
        // Slot 0 holds the built-in scheme, so the first one created lands in slot 1.
        EXPECT_TRUE(m_manager->CreateNew((m_home / "mine.KestrinScheme").c_str()));
        CSchemesWindow* window = CSchemesWindow::Open(1);
        EXPECT_NE(window, nullptr);
        EXPECT_TRUE(window->GetSheet().SetActivePage(page));
        PumpPending();
        // The reference is good only until the editor closes; a test that closes it must look at
        // g_schemesWindow instead.
        return *window;
    }
    // Made anew at each call because the active page changes. The editor has to be open, as the
    // global is used without a check.
    static DialogDriver Page() { return DialogDriver(g_schemesWindow->GetSheet().GetActivePage()->m_hWnd); }
    // The graphics page with an image added and its import dialog, which `script` works.
    void ImportIntoNewImage(HeadlessDialogs::Action script)
    {
        OpenInstalled(CSchemesWindow::GraphicsPage);
        m_dialogs.ExpectMenuItem("Image");
        Page().Click(CSchemePageGraphics::AddButton);
        m_dialogs.ExpectDialog("Open scheme image", std::move(script));
        Page().Click(CSchemePageGraphics::OpenImage);
    }
    // Moves the clock in one step and ticks the timer once, then handles what that posted. Waiting
    // 5000 is therefore one late tick, not many small ones.
    void Wait(int milliseconds)
    {
        ClockForTests::Advance(ULONGLONG(milliseconds));
        m_timer.Tick();
        PumpPending();
    }
    // What the manager has installed in memory. SavedChannels below reads the file instead, and
    // the tests use the pair to tell applying from saving.
    CString InstalledChannels() const { return m_manager->GetScheme(1)->GetUsage().GetModeText(); }
    CString SavedChannels() const
    {
        CScheme saved((m_home / "mine.KestrinScheme").c_str());
        // A file still in another mode gives an empty string, which means that no channel list has
        // been saved yet.
        return saved.GetUsage().GetMode() == CSchemeUsage::Channels ? saved.GetUsage().GetModeText() : CString();
    }

    // Members are destroyed from last to first, so the configuration and the folder outlast
    // everything that may still write to them.
    TempConfig m_config;
    TempDir m_home;
    CString m_savedFolder;
    CWinApp m_app{"Kestrin"};
    // Owns the preferences; g_state.userPrefs only points at them and is cleared before they are
    // released.
    std::unique_ptr<CUserPrefs> m_prefs;
    Timer m_timer;
    std::unique_ptr<CSchemeManager> m_manager;
    CMDIFrameWnd* m_frame = nullptr;
    HWND m_frameHwnd = nullptr;
    HeadlessBoxes m_boxes;
    HeadlessDialogs m_dialogs;
};

TEST_F(SchemesWindowTest, OneEditorWithFivePagesTitledAfterTheScheme)
{
    CSchemesWindow& window = OpenInstalled(CSchemesWindow::IntroPage);
    CString title;
    window.GetWindowText(title);
    EXPECT_EQ(title, "mine - Scheme settings");
    std::vector<std::string> tabs;
    for (int i = 0; i < window.GetSheet().GetPageCount(); ++i)
        tabs.emplace_back(window.GetSheet().GetPage(i)->GetTabTitle().c_str());
    EXPECT_EQ(tabs, (std::vector<std::string>{"Intro", "Usage", "Text", "Graphics", "Sounds"}));
    EXPECT_EQ(window.GetIcon(FALSE), ::LoadIcon(nullptr, MAKEINTRESOURCE(192)));
    EXPECT_TRUE(m_manager->IsEditing());

    // /SchemeEdit while the editor is open brings it forward: no dialog, no second editor.
    m_manager->EditScheme("#elsewhere");
    EXPECT_EQ(g_schemesWindow, &window);
    EXPECT_TRUE(m_dialogs.Dialogs().empty());
    // The two are the built-in scheme and the one opened here; none was made for #elsewhere.
    EXPECT_EQ(m_manager->GetCount(), 2);
}

// At the frame's first size (600 x 400) the editor is taller than the frame's client area: the
// frame grows so that the editor opens whole inside it, pages and all. A corner stored far to the
// right moves it back in as well.
TEST_F(SchemesWindowTest, TheEditorOpensWholeInsideTheFrame)
{
    // Both rounds use the same frame. It is set back to 600 x 400 each time because the round
    // before may have left it larger.
    for (const bool storedFarRight : {false, true}) {
        SCOPED_TRACE(storedFarRight ? "a corner stored far right" : "the first place");
        m_frame->SetWindowPos(nullptr, 10, 10, 600, 400, SWP_NOZORDER | SWP_NOACTIVATE);
        // The stored corner at x = 560 leaves only 40 pixels of the frame's width, so an editor
        // opened there unchanged would be cut off.
        if (storedFarRight)
            g_state.userPrefs->SetChannelPosition(CSchemesWindow::PositionName, RECT{560, 200, 600, 240});
        CSchemesWindow& window = OpenInstalled(CSchemesWindow::IntroPage);
        // Screen rectangles are turned into client co-ordinates corner by corner, since
        // ScreenToClient takes one point. After that the editor can be compared directly with the
        // client area it lies in.
        RECT area{}, editor{}, frame{};
        ::GetClientRect(m_frame->m_hWndMDIClient, &area);
        ::GetWindowRect(window.m_hWnd, &editor);
        ::ScreenToClient(m_frame->m_hWndMDIClient, reinterpret_cast<POINT*>(&editor.left));
        ::ScreenToClient(m_frame->m_hWndMDIClient, reinterpret_cast<POINT*>(&editor.right));
        EXPECT_GE(editor.left, area.left);
        EXPECT_GE(editor.top, area.top);
        EXPECT_LE(editor.right, area.right) << "the editor's right side is cut off";
        EXPECT_LE(editor.bottom, area.bottom) << "the editor's foot is cut off";
        // Its pages lie whole inside it.
        RECT sheet{}, client{};
        ::GetWindowRect(window.GetSheet().m_hWnd, &sheet);
        ::ScreenToClient(window.m_hWnd, reinterpret_cast<POINT*>(&sheet.left));
        ::ScreenToClient(window.m_hWnd, reinterpret_cast<POINT*>(&sheet.right));
        ::GetClientRect(window.m_hWnd, &client);
        EXPECT_LE(sheet.bottom, client.bottom);
        // The frame grew no further than it had to and stays on the screen.
        ::GetWindowRect(m_frameHwnd, &frame);
        EXPECT_GE(frame.left, 0);
        EXPECT_GE(frame.top, 0);
        EXPECT_LE(frame.bottom - frame.top, ::GetSystemMetrics(SM_CYFULLSCREEN));
        // Only one editor can be open at a time, so this one must be gone before the next round
        // opens its own.
        window.SendMessage(WM_CLOSE);
        PumpPending();
        ASSERT_EQ(g_schemesWindow, nullptr);
    }
}

TEST_F(SchemesWindowTest, AppliesThreeSecondsAfterTheLastChangeAndSavesOnClose)
{
    OpenInstalled(CSchemesWindow::UsagePage);
    Page().Click(kSpecificChannels);
    Page().SetText(kUsageChannelBox, "#a");
    // Two waits of 2 s with a change between them make 4 s since the first change but only 2 s
    // since the last. The change must start the count again, so nothing is applied yet.
    Wait(2000);
    Page().SetText(kUsageChannelBox, "#a #b");
    Wait(2000);
    // Typing went on: 3 seconds have not passed since the last change.
    EXPECT_EQ(m_manager->GetScheme(1)->GetUsage().GetMode(), CSchemeUsage::AllChannels);
    // Now 3.1 s have passed since the last change.
    Wait(1100);
    EXPECT_EQ(InstalledChannels(), "#a #b ");
    // The editor goes on with a fresh copy of what is installed.
    EXPECT_NE(g_schemesWindow->GetScheme(), m_manager->GetScheme(1));
    // The file is still in its first mode, for all channels, so the helper returns an empty
    // string.
    EXPECT_TRUE(SavedChannels().IsEmpty()) << "applying does not save";

    // A change right before closing is saved without waiting.
    Page().SetText(kUsageChannelBox, "#c");
    // The clock has not moved since the last edit, so the timer cannot have applied it. Closing
    // has to do both, install the change and write it.
    g_schemesWindow->SendMessage(WM_CLOSE);
    PumpPending();
    EXPECT_EQ(g_schemesWindow, nullptr);
    EXPECT_FALSE(m_manager->IsEditing());
    EXPECT_EQ(InstalledChannels(), "#c ");
    EXPECT_EQ(SavedChannels(), "#c ");
}

TEST_F(SchemesWindowTest, NothingIsAppliedWhileAPageDialogIsOpenAndAtTheFirstTickAfter)
{
    OpenInstalled(CSchemesWindow::GraphicsPage);
    m_dialogs.ExpectMenuItem("Image");
    Page().Click(CSchemePageGraphics::AddButton);
    ASSERT_EQ(m_dialogs.Menus().size(), 1u);
    // Each apply gives the editor a new working copy, so a changed pointer here betrays an apply.
    CScheme* before = g_schemesWindow->GetScheme();
    // Starts as true so that the test fails if the dialog never opens and its script does not run.
    bool appliedWhileOpen = true;
    m_dialogs.ExpectDialog(COpenSchemeImageDialog::IDD, [&](DialogDriver& d) {
        // 5 s is well past the delay of 3 s, and it passes while the dialog is still open.
        Wait(5000);
        appliedWhileOpen = g_schemesWindow->GetScheme() != before || m_manager->GetScheme(1)->GetItemCount() != 0;
        d.Click(IDOK);
    });
    Page().Click(CSchemePageGraphics::OpenImage);
    EXPECT_FALSE(appliedWhileOpen);
    // The delay ran out long ago, so one short step is enough. Had it started again when the
    // dialog closed, 50 ms would not do.
    Wait(50);
    EXPECT_EQ(m_manager->GetScheme(1)->GetItemCount(), 1);
}

TEST_F(SchemesWindowTest, ImageImportEscapeOnlyClosesAndLoadedPicturesStay)
{
    // The lambda is called on the spot and only keeps the layout out of the rest of the test.
    m_home.Write("solid.bmp", [] {
        BitmapLayout layout;
        layout.width = 3;
        layout.height = 2;
        return BitmapFile(layout);
    }());
    ImportIntoNewImage([&](DialogDriver& d) {
        // Queued from inside the script because the file dialog opens on top of the import dialog,
        // during the next click.
        m_dialogs.ExpectFileDialog((m_home / "solid.bmp").c_str());
        d.Click(COpenSchemeImageDialog::OpenSolid);
        EXPECT_EQ(d.Text(COpenSchemeImageDialog::WidthBox), "3");
        // Esc opens no file dialog (none is expected) and closes the dialog.
        d.Key(VK_ESCAPE);
    });
    ASSERT_EQ(m_dialogs.FileDialogs().size(), 1u);
    EXPECT_EQ(m_dialogs.FileDialogs()[0].title, "Open solid bitmap");
    // Nothing queued is left over, so every dialog that was expected did open.
    EXPECT_EQ(m_dialogs.Pending(), 0u);
    const auto* image = g_schemesWindow->GetScheme()->GetItemOf<CSchemeImage>(0);
    ASSERT_NE(image, nullptr);
    // Esc is not an undo: the picture was put into the scheme when its file was loaded, and it
    // stays.
    EXPECT_EQ(image->GetWidth(), 3);
}

TEST_F(SchemesWindowTest, AFileThatCannotBeImportedLeavesThePictureAsItWas)
{
    BitmapLayout layout;
    layout.width = 3;
    layout.height = 2;
    const std::string whole = BitmapFile(layout);
    m_home.Write("solid.bmp", whole);
    // One byte short, so the headers are whole and only the pixels run out.
    m_home.Write("short.bmp", whole.substr(0, whole.size() - 1));
    // The same layout serves again with 8 bits a pixel, which will do for a mask but not for the
    // solid picture.
    layout.bitCount = 8;
    m_home.Write("eight.bmp", BitmapFile(layout));
    ImportIntoNewImage([&](DialogDriver& d) {
        // A good picture is loaded first. Without it the checks at the end could not tell a
        // picture that was kept from one that was never set.
        m_dialogs.ExpectFileDialog((m_home / "solid.bmp").c_str());
        d.Click(COpenSchemeImageDialog::OpenSolid);
        // Each bad file takes one file dialog and one message box, and the import dialog stays
        // open for the next try.
        for (const char* bad : {"short.bmp", "eight.bmp"}) {
            m_dialogs.ExpectFileDialog((m_home / bad).c_str());
            m_boxes.ExpectBox(IDOK);
            d.Click(COpenSchemeImageDialog::OpenSolid);
        }
        d.Click(IDOK);
    });
    const std::vector<HeadlessBox> boxes = m_boxes.Shown();
    ASSERT_EQ(boxes.size(), 2u);
    // The boxes come in the order of the files: the short one fails while being read, the 8-bit
    // one is read but refused for its format.
    EXPECT_EQ(boxes[0].caption, "Error reading file");
    EXPECT_EQ(boxes[1].caption, "Invalid BMP file");
    const auto* image = g_schemesWindow->GetScheme()->GetItemOf<CSchemeImage>(0);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetWidth(), 3) << "the picture loaded before stays";
    EXPECT_EQ(image->GetHeight(), 2);
}

TEST_F(SchemesWindowTest, TheBuiltInSchemeIsNeverEditedInPlace)
{
    m_dialogs.ExpectDialog(CSchemeEditDialog::IDD, [](DialogDriver& d) {
        EXPECT_EQ(d.Checked(1223), BST_CHECKED) << "a new copy is proposed";
        // Takes the other choice in place of the proposed copy, which leads to the message checked
        // below.
        d.Click(1225);
        d.Click(IDOK);
    });
    m_boxes.ExpectBox(IDOK);
    m_manager->EditScheme("#kestrin");
    ASSERT_EQ(m_boxes.Shown().size(), 1u);
    // Find gives -1 when the text is absent, so any other value means the message was there.
    EXPECT_NE(m_boxes.Shown()[0].text.Find("built-in default scheme cannot be changed"), -1);
    EXPECT_EQ(g_schemesWindow, nullptr);
    EXPECT_FALSE(m_manager->IsEditing());
    // Nor is a slot that holds no installed scheme opened.
    m_boxes.ExpectBox(IDOK);
    // Two boxes are queued, one for each of the two refused calls below.
    m_boxes.ExpectBox(IDOK);
    EXPECT_EQ(CSchemesWindow::Open(0), nullptr);
    EXPECT_EQ(CSchemesWindow::Open(-1), nullptr);
    // A refused opening must not leave the manager marked as editing, or it would take a later
    // request for one made while an editor is open.
    EXPECT_FALSE(m_manager->IsEditing());
}

TEST_F(SchemesWindowTest, ACopyForOneChannelIsSavedAndEdited)
{
    // OK alone accepts the proposal, a new copy for this channel. The save dialog that follows is
    // answered with the path below.
    m_dialogs.ExpectDialog(CSchemeEditDialog::IDD, [](DialogDriver& d) { d.Click(IDOK); });
    m_dialogs.ExpectFileDialog((m_home / "for-kestrin.KestrinScheme").c_str());
    m_manager->EditScheme("#kestrin");
    ASSERT_EQ(m_dialogs.FileDialogs().size(), 1u);
    EXPECT_EQ(m_dialogs.FileDialogs()[0].title, "Save New Scheme As");
    EXPECT_FALSE(m_dialogs.FileDialogs()[0].open);
    // It starts where the user's schemes are kept, not in the folder the program started in.
    EXPECT_EQ(std::string(m_dialogs.FileDialogs()[0].initialDir), m_home / "Schemes");
    // The copy was added behind the built-in scheme and opened from slot 1, so the default itself
    // is left alone.
    ASSERT_EQ(m_manager->GetCount(), 2);
    ASSERT_NE(g_schemesWindow, nullptr);
    EXPECT_EQ(g_schemesWindow->GetSlot(), 1);
    EXPECT_EQ(m_manager->GetScheme(1)->GetUsage().GetMode(), CSchemeUsage::Channels);
    // The copy's usage is narrowed to the one channel it was made for; the list reads back with
    // its closing space.
    EXPECT_EQ(g_schemesWindow->GetScheme()->GetUsage().GetModeText(), "#kestrin ");
}

TEST_F(SchemesWindowTest, AFailedSaveNamesThePath)
{
    OpenInstalled(CSchemesWindow::IntroPage);
    // The scheme's folder turns into a file: nothing can be written there.
    const std::string path = m_home / "mine.KestrinScheme";
    // The file has to go before a folder can take its name. A folder cannot be opened for writing
    // as a file, so the save fails on any account, whatever its rights.
    std::remove(path.c_str());
    m_home.MakeFolder("mine.KestrinScheme");
    m_boxes.ExpectBox(IDOK);
    // Nothing was edited, yet closing still writes the file and so runs into the error.
    g_schemesWindow->SendMessage(WM_CLOSE);
    PumpPending();
    ASSERT_EQ(m_boxes.Shown().size(), 1u);
    // The message must hold both parts, which file it was and what went wrong.
    const CString text = m_boxes.Shown()[0].text;
    EXPECT_NE(text.Find("mine.KestrinScheme"), -1) << text.c_str();
    EXPECT_NE(text.Find("Problem saving scheme file"), -1) << text.c_str();
}

// A click at a point of a control, in its client co-ordinates.
void ClickAt(HWND control, POINT at)
{
    ::SendMessage(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    ::SendMessage(control, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
}

// With a limit of 128, a hot spot needs room for five: 123 + 5 = 128 just fits, 124 + 5 = 129 does
// not. An image or fade box needs one place, so 127 still allows it and 128 allows nothing.
TEST_F(SchemesWindowTest, TheAddMenuGreysWhatHasNoRoom)
{
    OpenInstalled(CSchemesWindow::GraphicsPage);
    struct Case {
        int items;
        bool image;
        bool hotspot;  // a hot spot takes five items
    };
    const Case cases[] = {{123, true, true}, {124, true, false}, {127, true, false}, {128, false, false}};
    // Counts across the rounds: each adds only what is missing up to its own number, so the counts
    // in the table must rise.
    int added = 0;
    for (const Case& c : cases) {
        CScheme& scheme = *g_schemesWindow->GetScheme();
        for (; added < c.items; ++added)
            scheme.AddItem(new CSchemeURL(CString("u") + std::to_string(added).c_str(), &scheme));
        // The menu is opened and dismissed without a choice, so it can be read while the item
        // count stays the same, as checked at the end of the round.
        m_dialogs.ExpectMenuDismissed();
        Page().Click(CSchemePageGraphics::AddButton);
        ASSERT_FALSE(m_dialogs.Menus().empty());
        std::vector<std::string> enabled;
        for (const MenuItemRecord& item : m_dialogs.Menus().back().items) {
            // Greyed lines are left out; what remains is compared in menu order.
            if (!(item.flags & MF_GRAYED))
                enabled.emplace_back(item.text.c_str());
        }
        std::vector<std::string> expected;
        if (c.image)
            expected = {"Image", "Fadebox"};
        if (c.hotspot)
            expected.emplace_back("Hotspot");
        EXPECT_EQ(enabled, expected) << c.items << " items";
        EXPECT_EQ(g_schemesWindow->GetScheme()->GetItemCount(), c.items);
    }
}

// The original and the new colours stand in two columns with a space between them, as the page's
// other controls do; a click in that space edits nothing.
TEST_F(SchemesWindowTest, TheTwoColourColumnsStandApart)
{
    CSchemesWindow& window = OpenInstalled(CSchemesWindow::TextPage);
    auto* text = dynamic_cast<CSchemePageText*>(window.GetSheet().GetActivePage());
    ASSERT_NE(text, nullptr);
    RECT area{};
    ::GetClientRect(Page().Item(kTextSwatches), &area);
    // For each of the 16 colours the columns must be equally wide, at least 4 pixels apart, and
    // flush with the outer edges of the control.
    for (int i = 0; i < 16; ++i) {
        const RECT original = text->SwatchRect(i, false), edited = text->SwatchRect(i, true);
        EXPECT_GE(edited.left - original.right, 4) << "colour " << i;
        EXPECT_EQ(original.right - original.left, edited.right - edited.left) << "colour " << i;
        EXPECT_EQ(original.left, area.left);
        EXPECT_EQ(edited.right, area.right);
    }
    const RECT first = text->SwatchRect(0, false);
    // One pixel right of the left-hand swatch is inside the gap, which was just shown to be 4
    // pixels or more.
    ClickAt(Page().Item(kTextSwatches), POINT{first.right + 1, (first.top + first.bottom) / 2});
    PumpPending();
    // An unexpected colour dialog would be on record here, so an empty list means the click hit
    // nothing.
    EXPECT_TRUE(m_dialogs.ColorDialogs().empty());
}

TEST_F(SchemesWindowTest, StandardColoursRepaintsTheSwatchesAndIsApplied)
{
    CSchemesWindow& window = OpenInstalled(CSchemesWindow::TextPage);
    auto* text = dynamic_cast<CSchemePageText*>(window.GetSheet().GetActivePage());
    ASSERT_NE(text, nullptr);
    // The rectangle is in the client co-ordinates of the swatch control, the same ones ClickAt
    // sends, so its middle can be clicked as it is.
    const RECT swatch = text->SwatchRect(0, true);
    m_dialogs.ExpectColorDialog(RGB(10, 20, 30));
    ClickAt(Page().Item(kTextSwatches), POINT{(swatch.left + swatch.right) / 2, (swatch.top + swatch.bottom) / 2});
    Wait(3100);
    ASSERT_EQ(m_manager->GetScheme(1)->GetColourMap().GetColour(0), RGB(10, 20, 30));
    // Colour 0 of the map is also the background, so editing the one must change the other.
    EXPECT_EQ(m_manager->GetScheme(1)->GetBackgroundColour(), RGB(10, 20, 30));
    // The box is ticked only while the map is the standard one, and a changed colour unticks it.
    EXPECT_EQ(Page().Checked(kStandardColours), BST_UNCHECKED);

    // Painted up to date, then back to the standard map: the right-hand column is due a repaint
    // and the windows get the map at the next apply, as after any other change.
    PumpPending();
    RECT due{};
    // Nothing may be due for painting at this point; if something were, the check after the click
    // would prove nothing. FALSE asks without erasing the background.
    ASSERT_FALSE(::GetUpdateRect(Page().Item(kTextSwatches), &due, FALSE));
    Page().Click(kStandardColours);
    // Read before the next pump, which would paint the control and empty the region.
    EXPECT_TRUE(::GetUpdateRect(Page().Item(kTextSwatches), &due, FALSE)) << "the swatches show the old colours";
    Wait(3100);
    // A newly made map holds the standard colours, so it serves as the measure here.
    EXPECT_TRUE(m_manager->GetScheme(1)->GetColourMap() == CSchemeColourMap());
    EXPECT_EQ(m_manager->GetScheme(1)->GetBackgroundColour(), CSchemeColourMap().GetColour(0));
}

TEST_F(SchemesWindowTest, GraphicsEditsAfterAnApplyGoToTheNewCopy)
{
    OpenInstalled(CSchemesWindow::GraphicsPage);
    m_dialogs.ExpectMenuItem("Image");
    Page().Click(CSchemePageGraphics::AddButton);
    // The apply replaces the working copy while the page stays open. A page that held on to items
    // of the old copy would from now on edit something that is never saved.
    Wait(3100);
    ASSERT_EQ(m_manager->GetScheme(1)->GetItemCount(), 1) << "applied";
    // The page is still showing the image it added; the copy under it is a new one.
    EXPECT_EQ(Page().Checked(CSchemePageGraphics::Restrict), BST_CHECKED) << "a new picture is at its own size";
    Page().SetText(1271, "7");
    m_dialogs.ExpectMenuItem("Fadebox");
    Page().Click(CSchemePageGraphics::AddButton);
    // The fade box just added is the selected line, so this moves it from place 1 to place 0,
    // ahead of the image.
    Page().Click(CSchemePageGraphics::UpButton);
    g_schemesWindow->SendMessage(WM_CLOSE);
    PumpPending();
    ASSERT_EQ(g_schemesWindow, nullptr);
    // Read back from disk, as the editor and its working copy are gone after the close.
    CScheme saved((m_home / "mine.KestrinScheme").c_str());
    ASSERT_EQ(saved.GetDrawOrder().GetCount(), 2);
    EXPECT_NE(dynamic_cast<const CSchemeFadebox*>(saved.GetDrawOrder().GetItem(0)), nullptr) << "moved up";
    const auto* image = dynamic_cast<const CSchemeImage*>(saved.GetDrawOrder().GetItem(1));
    ASSERT_NE(image, nullptr);
    // The six numbers of a placement; the first is the fixed x offset in pixels.
    int topLeft[6], bottomRight[6];
    image->GetTopLeft().Get(topLeft);
    image->GetBottomRight().Get(bottomRight);
    EXPECT_EQ(topLeft[0], 7);
    // The left edge was set to 7, and the right edge must follow to 8 to keep the picture one
    // pixel wide.
    EXPECT_EQ(bottomRight[0], 8) << "kept to the picture's size";
}

TEST_F(SchemesWindowTest, EditsOnEveryPageAreSavedOnCloseAndLoadAndSaveToTheSameBytes)
{
    m_home.Write("solid.bmp", [] {
        BitmapLayout layout;
        layout.width = 3;
        layout.height = 2;
        return BitmapFile(layout);
    }());
    // The mask has the same 3 x 2 size as the picture it goes with, but 8 bits a pixel.
    m_home.Write("mask.bmp", [] {
        BitmapLayout layout;
        layout.width = 3;
        layout.height = 2;
        layout.bitCount = 8;
        return BitmapFile(layout);
    }());
    const std::vector<unsigned char> wave = MakeWave(1, 8000, 8, 100);
    m_home.Write("ping.wav", std::string(wave.begin(), wave.end()));
    CSchemesWindow& window = OpenInstalled(CSchemesWindow::UsagePage);
    Page().Click(kSpecificChannels);
    Page().SetText(kUsageChannelBox, "#a #b");

    // The text page: colour 3 of the right-hand column, from the colour chooser.
    ASSERT_TRUE(window.GetSheet().SetActivePage(CSchemesWindow::TextPage));
    PumpPending();
    {
        auto* text = dynamic_cast<CSchemePageText*>(window.GetSheet().GetActivePage());
        ASSERT_NE(text, nullptr);
        const RECT swatch = text->SwatchRect(3, true);
        m_dialogs.ExpectColorDialog(RGB(10, 20, 30));
        ClickAt(Page().Item(kTextSwatches), POINT{(swatch.left + swatch.right) / 2, (swatch.top + swatch.bottom) / 2});
        // One recorded dialog shows that the click really landed on the swatch.
        ASSERT_EQ(m_dialogs.ColorDialogs().size(), 1u);
    }

    // The sounds page: a sound file.
    ASSERT_TRUE(window.GetSheet().SetActivePage(CSchemesWindow::SoundsPage));
    PumpPending();
    // The sound is added before the graphics page is used, because the hot spot picks it by name
    // from the scheme's own list later on.
    m_dialogs.ExpectFileDialog((m_home / "ping.wav").c_str());
    Page().Click(kSoundsAdd);

    // The graphics page: a picture with its mask, a fade box, and a hot spot with a picture for
    // mouse over, the sound for mouse over and a command.
    ASSERT_TRUE(window.GetSheet().SetActivePage(CSchemesWindow::GraphicsPage));
    PumpPending();
    // Used twice, for the image item and for the hot spot's mouse-over picture. It fills whichever
    // line is selected on the graphics page.
    const auto importPicture = [&] {
        m_dialogs.ExpectDialog(COpenSchemeImageDialog::IDD, [&](DialogDriver& d) {
            m_dialogs.ExpectFileDialog((m_home / "solid.bmp").c_str());
            d.Click(COpenSchemeImageDialog::OpenSolid);
            // Queued only after the solid file has been taken, so the two file dialogs cannot get
            // each other's answer.
            m_dialogs.ExpectFileDialog((m_home / "mask.bmp").c_str());
            d.Click(COpenSchemeImageDialog::OpenMask);
            d.Click(IDOK);
        });
        Page().Click(CSchemePageGraphics::OpenImage);
    };
    m_dialogs.ExpectMenuItem("Image");
    Page().Click(CSchemePageGraphics::AddButton);
    importPicture();
    m_dialogs.ExpectMenuItem("Fadebox");
    Page().Click(CSchemePageGraphics::AddButton);
    m_dialogs.ExpectColorDialog(RGB(200, 100, 0));
    ClickAt(Page().Item(CSchemePageGraphics::ColourSwatch), POINT{3, 3});
    m_dialogs.ExpectMenuItem("Hotspot");
    Page().Click(CSchemePageGraphics::AddButton);
    // The kind of action is chosen first, so that the text set next is taken as a command.
    Page().Click(CSchemePageGraphics::CommandAction);
    Page().SetText(CSchemePageGraphics::ActionText, "/join #c");
    m_dialogs.ExpectDialog(CSelectSchemeSoundDialog::IDD, [](DialogDriver& d) {
        // The sound goes by its file name, without the folder it came from.
        d.SelectString(CSelectSchemeSoundDialog::SoundList, "ping.wav");
        d.Click(IDOK);
    });
    Page().Click(CSchemePageGraphics::SoundButton0);
    // Lines: the picture, the fade box, the hot spot and its normal, mouse-over and mouse-down pictures.
    Page().Select(CSchemePageGraphics::ItemList, 4);
    importPicture();
    // Every queued answer was used and no message box came up, so each step above did what it was
    // meant to.
    EXPECT_EQ(m_dialogs.Pending(), 0u);
    EXPECT_TRUE(m_boxes.Shown().empty());

    // Closed without moving the clock, so the edits reach the file through the close itself.
    window.SendMessage(WM_CLOSE);
    PumpPending();
    ASSERT_EQ(g_schemesWindow, nullptr);
    const CScheme& installed = *m_manager->GetScheme(1);
    // The installed scheme is written to a second file because bytes can be compared whole,
    // without going through the fields one by one.
    installed.Save((m_home / "installed.KestrinScheme").c_str());
    const std::string saved = m_home.Read("mine.KestrinScheme");
    EXPECT_EQ(saved, m_home.Read("installed.KestrinScheme")) << "the file is the working copy";
    CScheme loaded((m_home / "mine.KestrinScheme").c_str());
    loaded.Save((m_home / "again.KestrinScheme").c_str());
    // Loading and saving once more must change nothing, or a scheme would drift a little each time
    // it is edited.
    EXPECT_EQ(m_home.Read("again.KestrinScheme"), saved);

    // And the file holds every edit.
    EXPECT_EQ(loaded.GetUsage().GetModeText(), "#a #b ");
    EXPECT_EQ(loaded.GetColourMap().GetColour(3), RGB(10, 20, 30));
    // Only the picture, the fade box and the hot spot are drawn by themselves. The hot spot's own
    // pictures, its sound and its command are items too but are reached through it.
    ASSERT_EQ(loaded.GetDrawOrder().GetCount(), 3);
    const auto* picture = dynamic_cast<const CSchemeImage*>(loaded.GetDrawOrder().GetItem(0));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->GetWidth(), 3);
    const auto* fadebox = dynamic_cast<const CSchemeFadebox*>(loaded.GetDrawOrder().GetItem(1));
    ASSERT_NE(fadebox, nullptr);
    EXPECT_EQ(fadebox->GetColour(), RGB(200, 100, 0));
    const auto* hotspot = dynamic_cast<const CSchemeHotspot*>(loaded.GetDrawOrder().GetItem(2));
    ASSERT_NE(hotspot, nullptr);
    ASSERT_NE(hotspot->GetImage(1), nullptr);
    EXPECT_EQ(hotspot->GetImage(1)->GetWidth(), 3);
    ASSERT_NE(hotspot->GetSound(0), nullptr);
    EXPECT_EQ(hotspot->GetSound(0)->GetName(), "ping.wav");
    // The action is returned as a general item, and the cast shows that it was saved as a command
    // and not as a URL.
    const auto* command = dynamic_cast<const CSchemeCommand*>(hotspot->GetAction());
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->GetCommand(), "/join #c");
}

}  // namespace
