// Top-level windows on a real X server, bare and under a window manager: every one has its title
// (UTF-8 on the X side); a window with a caption is decorated once (the manager's frame, or our
// own where no manager runs) while menus and the splash stay bare; the main frame is sized, moved
// and maximised through the desktop and lays itself out again; a dialog is its owner's modal
// transient, and the close button of its frame cancels it.
#include "core/LoaderThread.h"
#include "core/LoaderWindow.h"
#include "support/LoopTicker.h"
#include "support/SurfaceCheck.h"
#include "support/TempConfig.h"
#include "support/XInput.h"
#include "tests/gui/DesktopSession.h"
#include "ui/Compose.h"
#include "ui/MenuWindow.h"
#include "ui/Redraw.h"
#include "ui/WindowTable.h"

namespace {

class DesktopWindowsTest : public DesktopSession {};

const DialogItemTemplate kOptionsItems[] = {
    {"EDIT", 100, 8, 8, 150, 13, "", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL},
    {"BUTTON", IDOK, 60, 30, 50, 14, "OK", WS_TABSTOP | BS_DEFPUSHBUTTON},
    {"BUTTON", IDCANCEL, 114, 30, 50, 14, "Cancel", WS_TABSTOP},
};
const DialogTemplate kOptions{WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 0, 170, 52,
                              "Options \xE2\x80\x94 Kestrin", "MS Sans Serif", 8, kOptionsItems};
const DialogTemplate kPage{WS_CHILD, 0, 0, 0, 170, 40, "General", "MS Sans Serif", 8, kOptionsItems};
const ResourceEntry kEntries[] = {DialogResource(9901, kOptions), DialogResource(9902, kPage)};
const ResourceRegistration kRegistration(kEntries);

TEST_P(DesktopWindowsTest, EveryTopLevelWindowHasItsTitle)
{
    RunOnDesktop([](const std::string& x) {
        TempConfig config;
        CWinApp app("Kestrin");
        app.SetRegistryKey("Orvanne");
        LoopTicker ticker;
        const int pid = getpid();

        // Text beyond Latin-1, within it, and code page 1252 bytes that are no UTF-8.
        auto* frame = new CMDIFrameWnd;
        ASSERT_TRUE(frame->Create(nullptr, "Kestrin \xE2\x80\x93 #kestrin", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{40, 30, 640, 430}));
        const std::optional<XTopWindow> shown = WaitForShown(x, "Kestrin \xE2\x80\x93 #kestrin");
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->wmName, "Kestrin \xE2\x80\x93 #kestrin");
        for (const auto& [set, seen] : {std::pair<const char*, const char*>{"Caf\xE9 cr\xE8me", "Caf\xC3\xA9 cr\xC3\xA8me"},
                                        {"Kestrin \xC3\xA9t\xC3\xA9", "Kestrin \xC3\xA9t\xC3\xA9"}}) {
            frame->SetWindowText(set);
            const std::optional<XTopWindow> renamed = WaitForShown(x, seen);
            ASSERT_TRUE(renamed) << seen;
            EXPECT_EQ(renamed->wmName, seen);
            EXPECT_EQ(renamed->id, shown->id);
        }

        CDialog dialog(9901);
        ASSERT_TRUE(dialog.Create(9901, frame));
        dialog.ShowWindow(SW_SHOW);
        const std::optional<XTopWindow> options = WaitForShown(x, "Options \xE2\x80\x94 Kestrin");
        ASSERT_TRUE(options);
        EXPECT_EQ(options->wmName, "Options \xE2\x80\x94 Kestrin");
        dialog.DestroyWindow();

        CPropertyPage page(9902);
        CPropertySheet sheet("Setup", frame);
        sheet.AddPage(&page);
        ASSERT_TRUE(sheet.Create(frame, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE));
        EXPECT_TRUE(WaitForShown(x, "Setup"));
        sheet.DestroyWindow();

        std::optional<XTopWindow> box;
        WhileModal(
            frame,
            [&] {
                box = XShownWindow(x, pid, "Update check");
                if (box)
                    SendMessage(GetActiveWindow(), WM_COMMAND, MAKEWPARAM(IDNO, BN_CLICKED), 0);
                return box.has_value();
            },
            [&] { EXPECT_EQ(frame->MessageBox("Check for a newer version now?", "Update check", MB_YESNO), IDNO); });
        ASSERT_TRUE(box) << "the box's title did not reach the X server";
        EXPECT_EQ(box->wmName, "Update check");

        ASSERT_TRUE(CLoaderThread::Start());
        const std::optional<XTopWindow> splash = WaitForShown(x, "Loading screen for Kestrin");
        EXPECT_TRUE(splash);
        CLoaderThread::Finish();
        frame->DestroyWindow();
    });
}

TEST_P(DesktopWindowsTest, ACaptionIsDrawnOnceAndMenusAndTheSplashStayBare)
{
    RunOnDesktop([](const std::string& x) {
        TempConfig config;
        CWinApp app("Kestrin");
        app.SetRegistryKey("Orvanne");
        LoopTicker ticker;
        auto* sdl = dynamic_cast<SdlDisplay*>(&GetDisplay());
        const int pid = getpid();

        auto* frame = new CMDIFrameWnd;
        ASSERT_TRUE(frame->Create(nullptr, "Kestrin", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{100, 100, 700, 500}));
        const std::optional<XTopWindow> shown = WaitForShown(x, "Kestrin");
        ASSERT_TRUE(shown);
        // The window's rectangle is the X window's, with or without a manager.
        EXPECT_TRUE(SameRect(WindowRectOf(frame->m_hWnd), XRect(*shown))) << Text(WindowRectOf(frame->m_hWnd)) << Text(XRect(*shown));
        RECT client{};
        frame->GetClientRect(&client);
        ASSERT_TRUE(WaitFor("the frame on the screen", [&] { return sdl->Presented(); }));
        const Surface screen = FromScreenshot(GrabXScreen(x));
        const COLORREF top = screen.GetPixel(shown->x + 4, shown->y + 5);
        if (Managed()) {
            // The manager's title bar above the window, none of ours inside it.
            EXPECT_TRUE(shown->framed);
            EXPECT_GT(shown->frameTop, 10);
            EXPECT_EQ(client.right, shown->width);
            EXPECT_EQ(client.bottom, shown->height);
            EXPECT_EQ(top, GetSysColor(COLOR_APPWORKSPACE)) << "the workspace reaches the window's top";
        } else {
            EXPECT_FALSE(shown->framed);
            EXPECT_EQ(shown->frameTop, 0);
            EXPECT_LT(client.bottom, shown->height - kCaptionHeight);
            EXPECT_EQ(top, GetSysColor(COLOR_ACTIVECAPTION));
        }

        // A popup menu lies where the program puts it, bare and untouched by any manager.
        std::optional<XTopWindow> menu;
        RECT menuRect{};
        WhileModal(
            frame,
            [&] {
                for (HWND w = GetWindow(frame->m_hWnd, GW_HWNDFIRST); w; w = GetWindow(w, GW_HWNDNEXT)) {
                    if (dynamic_cast<MenuWindow*>(CWnd::FromHandle(w)) && IsWindowVisible(w))
                        menuRect = WindowRectOf(w);
                }
                for (const XTopWindow& window : XProcessWindows(x, pid)) {
                    if (window.mapped && SameRect(XRect(window), menuRect))
                        menu = window;
                }
                if (menu)
                    ReleaseCapture();  // ends the menu
                return menu.has_value();
            },
            [&] {
                CMenu popup;
                popup.CreatePopupMenu();
                popup.AppendMenu(MF_STRING, 1, "&Whois");
                popup.AppendMenu(MF_STRING, 2, "&Query");
                TrackPopupMenu(popup, TPM_RETURNCMD, 300, 250, 0, frame->m_hWnd, nullptr);
            });
        ASSERT_TRUE(menu) << "the menu's X window was not found at " << Text(menuRect);
        EXPECT_TRUE(menu->overrideRedirect);
        EXPECT_FALSE(menu->framed);
        EXPECT_EQ(menu->x, 300);
        EXPECT_EQ(menu->y, 250);

        // The splash has no frame from anybody.
        ASSERT_TRUE(CLoaderThread::Start());
        const std::optional<XTopWindow> splash = WaitForShown(x, "Loading screen for Kestrin");
        ASSERT_TRUE(splash);
        EXPECT_EQ(splash->frameTop + splash->frameLeft + splash->frameRight + splash->frameBottom, 0);
        EXPECT_EQ(splash->width, 600);
        EXPECT_EQ(splash->height, 420);
        CLoaderThread::Finish();
        frame->DestroyWindow();
    });
}

// Where the close button of a window's frame is on the screen: the manager's (the last button
// of its title bar) or our own.
POINT CloseButtonOf(const XTopWindow& window, HWND hwnd, bool managed)
{
    if (managed)
        return POINT{window.x + window.width + window.frameRight - window.frameTop / 2 - 2, window.y - window.frameTop / 2};
    const RECT r = WindowRectOf(hwnd);
    const FrameLayout f = ComputeFrame(DWORD(GetWindowStyle(hwnd)), DWORD(GetWindowExStyle(hwnd)), r.right - r.left, r.bottom - r.top);
    return POINT{r.left + (f.closeButton.left + f.closeButton.right) / 2, r.top + (f.closeButton.top + f.closeButton.bottom) / 2};
}

TEST_P(DesktopWindowsTest, ADialogIsItsOwnersModalTransientAndItsFramesCloseButtonCancelsIt)
{
    RunOnDesktop([](const std::string& x) {
        const int pid = getpid();
        auto* frame = new CMDIFrameWnd;
        ASSERT_TRUE(frame->Create(nullptr, "Kestrin", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{100, 100, 700, 500}));
        const std::optional<XTopWindow> owner = WaitForShown(x, "Kestrin");
        ASSERT_TRUE(owner);

        std::optional<XTopWindow> shown;
        bool clicked = false;
        CDialog dialog(9901, frame);
        WhileModal(
            frame,
            [&] {
                // Once the manager has taken it (it sets the state it keeps), the user closes it.
                shown = XShownWindow(x, pid, "Options \xE2\x80\x94 Kestrin");
                if (!shown || clicked || !shown->HasState("_NET_WM_STATE_MODAL") || (Managed() && !shown->framed))
                    return false;
                const POINT close = CloseButtonOf(*shown, dialog.m_hWnd, Managed());
                clicked = XClickAt(x, close.x, close.y);
                return true;
            },
            [&] { EXPECT_EQ(dialog.DoModal(), IDCANCEL); });
        ASSERT_TRUE(clicked) << "the dialog did not show as a modal box";
        EXPECT_EQ(shown->transientFor, owner->id);
        EXPECT_TRUE(shown->Fixed()) << "a dialog without a sizing border keeps its size";
        frame->DestroyWindow();
    });
}

TEST_P(DesktopWindowsTest, TheMainFrameIsSizedMovedAndMaximisedThroughTheDesktop)
{
    RunOnDesktop([](const std::string& x) {
        const int pid = getpid();
        auto* frame = new CMDIFrameWnd;
        ASSERT_TRUE(frame->Create(nullptr, "Kestrin", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{100, 100, 600, 450}));
        const HWND hwnd = frame->m_hWnd;
        std::optional<XTopWindow> shown = WaitForShown(x, "Kestrin");
        ASSERT_TRUE(shown);
        EXPECT_FALSE(shown->Fixed()) << "the frame has a sizing border: the desktop may size it";

        // The frame, the X window and the frame's layout agree.
        auto agreed = [&](const std::function<bool(const XTopWindow&)>& also) {
            shown = XShownWindow(x, pid, "Kestrin");
            if (!shown || !SameRect(WindowRectOf(hwnd), XRect(*shown)) || !also(*shown))
                return false;
            RECT client{}, workspace{};
            ::GetClientRect(hwnd, &client);
            ::GetWindowRect(frame->m_hWndMDIClient, &workspace);
            POINT origin{0, 0};
            ::ClientToScreen(hwnd, &origin);
            return SameRect(workspace, RECT{origin.x, origin.y, origin.x + client.right, origin.y + client.bottom});
        };

        // Sized by its bottom-right corner: the manager's frame, or our own border.
        const RECT before = XRect(*shown);
        const POINT corner = Managed() ? POINT{before.right + shown->frameRight - 2, before.bottom + shown->frameBottom - 2}
                                       : POINT{before.right - 2, before.bottom - 2};
        ASSERT_TRUE(XDrag(x, corner.x, corner.y, corner.x + 120, corner.y + 80));
        EXPECT_TRUE(WaitFor("the sized frame laid out again", [&] {
            return agreed([&](const XTopWindow& w) { return w.width >= 500 + 60 && w.height >= 350 + 40 && w.x == before.left; });
        })) << Text(WindowRectOf(hwnd));

        // Moved by its title bar.
        const RECT sized = XRect(*shown);
        const POINT bar = Managed() ? POINT{sized.left + 200, sized.top - shown->frameTop / 2} : POINT{sized.left + 200, sized.top + 8};
        ASSERT_TRUE(XDrag(x, bar.x, bar.y, bar.x + 60, bar.y + 40));
        EXPECT_TRUE(WaitFor("the moved frame", [&] {
            return agreed([&](const XTopWindow& w) {
                return w.x > sized.left + 30 && w.y > sized.top + 20 && w.width == sized.right - sized.left;
            });
        })) << Text(WindowRectOf(hwnd));
        const RECT moved = XRect(*shown);

        // Maximised: a double click on the manager's title bar, or our own maximise button; the
        // same again restores it.
        auto toggle = [&] {
            if (Managed())
                return XClickButtonAt(x, moved.left + 200, XShownWindow(x, pid, "Kestrin")->y - shown->frameTop / 2, 1, 2);
            const RECT r = WindowRectOf(hwnd);
            const FrameLayout f = ComputeFrame(DWORD(GetWindowStyle(hwnd)), 0, r.right - r.left, r.bottom - r.top);
            return XClickAt(x, r.left + (f.maxButton.left + f.maxButton.right) / 2, r.top + (f.maxButton.top + f.maxButton.bottom) / 2);
        };
        ASSERT_TRUE(toggle());
        EXPECT_TRUE(WaitFor("the maximised frame", [&] {
            return IsZoomed(hwnd) && agreed([&](const XTopWindow& w) { return w.width + w.frameLeft + w.frameRight == 1024; });
        })) << Text(WindowRectOf(hwnd));
        WINDOWPLACEMENT placement{};
        ::GetWindowPlacement(hwnd, &placement);
        EXPECT_TRUE(SameRect(placement.rcNormalPosition, moved)) << Text(placement.rcNormalPosition);
        ASSERT_TRUE(toggle());
        EXPECT_TRUE(WaitFor("the restored frame", [&] {
            return !IsZoomed(hwnd) && agreed([&](const XTopWindow& w) { return SameRect(XRect(w), moved); });
        })) << Text(WindowRectOf(hwnd));
        frame->DestroyWindow();
    });
}

// Images composed for a window that are on the screen and held by the display (the program's own
// and the one the display shows): those the display still holds.
int ImagesHeldByTheDisplay(HWND hwnd)
{
    WindowTable& table = WindowTable::Get();
    std::lock_guard lock(table.mutex);
    const WindowRecord* rec = table.FindLive(hwnd);
    int held = 0;
    if (rec) {
        for (const std::shared_ptr<Surface>& image : rec->composed)
            held += image.use_count() > 1;
    }
    return held;
}

// The images the window keeps to compose into again.
int ImagesKept(HWND hwnd)
{
    WindowTable& table = WindowTable::Get();
    std::lock_guard lock(table.mutex);
    const WindowRecord* rec = table.FindLive(hwnd);
    return rec ? int(rec->composed.size()) : 0;
}

// Runs the thread's message loop for that long, as the program waits for its next event.
void RunLoopFor(HWND hwnd, std::chrono::milliseconds how_long)
{
    constexpr UINT_PTR kId = 0x7E57;
    ASSERT_NE(::SetTimer(hwnd, kId, UINT(how_long.count()), nullptr), 0u);
    MSG msg;
    while (::GetMessage(&msg, nullptr, 0, 0)) {
        if (msg.message == WM_TIMER && msg.hwnd == hwnd && msg.wParam == kId)
            break;
        ::DispatchMessage(&msg);
    }
    ::KillTimer(hwnd, kId);
}

// Once an image is on the screen the display lets it go, the window's surface holding its pixels:
// the program composes into it again rather than keeping a second, and the window shows the same
// when it is hidden and shown again.
TEST_P(DesktopWindowsTest, AnImageOnTheScreenIsLetGoAndTheWindowStillShowsIt)
{
    RunOnDesktop([](const std::string& x) {
        auto* sdl = dynamic_cast<SdlDisplay*>(&GetDisplay());
        auto* frame = new CMDIFrameWnd;
        ASSERT_TRUE(frame->Create(nullptr, "Kestrin", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{100, 100, 600, 450}));
        const HWND hwnd = frame->m_hWnd;
        std::optional<XTopWindow> shown = WaitForShown(x, "Kestrin");
        ASSERT_TRUE(shown);
        ASSERT_TRUE(WaitFor("the frame on the screen", [&] { return sdl->Presented(); }));
        EXPECT_TRUE(WaitFor("the image let go", [&] { return ImagesHeldByTheDisplay(hwnd) == 0; }));
        RECT client{};
        ::GetClientRect(frame->m_hWndMDIClient, &client);
        POINT middle{client.right / 2, client.bottom / 2};
        ::ClientToScreen(frame->m_hWndMDIClient, &middle);
        const COLORREF workspace = GetSysColor(COLOR_APPWORKSPACE);
        EXPECT_EQ(FromScreenshot(GrabXScreen(x)).GetPixel(middle.x, middle.y), workspace);

        // Drawn again and again: still one image, let go once it shows.
        for (int i = 0; i < 5; ++i) {
            ::InvalidateRect(frame->m_hWndMDIClient, nullptr, TRUE);
            RedrawWindow(frame->m_hWndMDIClient, nullptr, nullptr, RDW_UPDATENOW);
            PumpPending();
        }
        EXPECT_TRUE(WaitFor("the images let go", [&] { return sdl->Presented() && ImagesHeldByTheDisplay(hwnd) == 0; }));
        // A window at rest gives back what it kept to compose into, once its loop has waited
        // that long; the screen still shows the window.
        EXPECT_GT(ImagesKept(hwnd), 0);
        RunLoopFor(hwnd, std::chrono::milliseconds(kComposedImagesRestMs + 300));
        EXPECT_EQ(ImagesKept(hwnd), 0);
        EXPECT_EQ(FromScreenshot(GrabXScreen(x)).GetPixel(middle.x, middle.y), workspace);

        frame->ShowWindow(SW_HIDE);
        EXPECT_TRUE(WaitFor("the frame hidden", [&] { shown = XShownWindow(x, getpid(), "Kestrin"); return !shown; }));
        frame->ShowWindow(SW_SHOW);
        EXPECT_TRUE(WaitFor("the frame shown again with its workspace", [&] {
            PumpPending();
            return XShownWindow(x, getpid(), "Kestrin") && sdl->Presented() &&
                   FromScreenshot(GrabXScreen(x)).GetPixel(middle.x, middle.y) == workspace;
        }));
        frame->DestroyWindow();
    });
}

// A frame of 1000 x 740, composed and handed to the display at once, as the program's start does;
// null unless it reached the screen. Its workspace's place on the screen in `workspace`.
CMDIFrameWnd* ShowLargeFrame(const std::string& x, RECT* workspace)
{
    auto* sdl = dynamic_cast<SdlDisplay*>(&GetDisplay());
    auto* frame = new CMDIFrameWnd;
    if (!frame->Create(nullptr, "Kestrin", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{10, 10, 1010, 750}))
        return nullptr;
    PumpPending();
    if (!WaitForShown(x, "Kestrin") || !WaitFor("the frame on the screen", [&] {
            PumpPending();
            return sdl->Presented();
        })) {
        frame->DestroyWindow();
        return nullptr;
    }
    RECT client{};
    ::GetClientRect(frame->m_hWndMDIClient, &client);
    POINT corner{0, 0};
    ::ClientToScreen(frame->m_hWndMDIClient, &corner);
    *workspace = RectOffset(client, corner.x, corner.y);
    return frame;
}

// Every pixel of the workspace on the screen has the workspace's colour.
bool WorkspaceWhole(const std::string& x, const RECT& workspace)
{
    return CountPixels(FromScreenshot(GrabXScreen(x)), GetSysColor(COLOR_APPWORKSPACE), workspace) ==
           (workspace.right - workspace.left) * (workspace.bottom - workspace.top);
}

// Waits until the workspace shows whole on the screen (see above).
bool WaitForWorkspaceWhole(const std::string& x, const RECT& workspace, const char* what)
{
    return WaitFor(what, [&] {
        PumpPending();
        return WorkspaceWhole(x, workspace);
    }, std::chrono::seconds(5));
}

// A large window's surface is made ready while its first picture is drawn; the picture, once it
// comes, shows whole: none of the surface's preparing is left over it.
TEST_P(DesktopWindowsTest, ALargeWindowShowsAllOfItsFirstPicture)
{
    RunOnDesktop([](const std::string& x) {
        RECT workspace{};
        CMDIFrameWnd* frame = ShowLargeFrame(x, &workspace);
        ASSERT_TRUE(frame);
        EXPECT_TRUE(WorkspaceWhole(x, workspace));
        // The surface, not only the screen, holds the picture: what the desktop uncovers later
        // is put back from it.
        const int middleX = (workspace.left + workspace.right) / 2, middleY = (workspace.top + workspace.bottom) / 2;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        ASSERT_TRUE(XCoverAndUncover(x, middleX - 100, middleY - 100, 200, 200));
        EXPECT_TRUE(WaitForWorkspaceWhole(x, workspace, "the workspace uncovered"));
        frame->DestroyWindow();
    });
}

// A large window shown and closed before its first picture came, or hidden and shown again, lets
// go of its surface only once the surface is no longer being made ready: the program lives on
// and its next window shows whole.
TEST_P(DesktopWindowsTest, ALargeWindowClosedOrHiddenBeforeItsFirstPictureLeavesTheNextWhole)
{
    RunOnDesktop([](const std::string& x) {
        for (int i = 0; i < 8; ++i) {
            auto* gone = new CMDIFrameWnd;
            ASSERT_TRUE(gone->Create(nullptr, "Gone", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{0, 0, 1270, 1000}));
            if (i % 2) {
                gone->ShowWindow(SW_HIDE);
                gone->ShowWindow(SW_SHOW);
            }
            // No message handled in between: the display closes it straight after showing it.
            gone->DestroyWindow();
        }
        RECT workspace{};
        CMDIFrameWnd* frame = ShowLargeFrame(x, &workspace);
        ASSERT_TRUE(frame);
        EXPECT_TRUE(WaitForWorkspaceWhole(x, workspace, "the workspace whole on the screen"));
        frame->DestroyWindow();
    });
}

// A window sized by the desktop and straight back, the two sizes seen at once, still shows its
// picture: the display's surface made again at the old size is empty, and the program, whose
// size never changed, is asked to compose the window again.
TEST_P(DesktopWindowsTest, AWindowSizedAndBackByTheDesktopStillShowsItsPicture)
{
    RunOnDesktop([](const std::string& x) {
        auto* sdl = dynamic_cast<SdlDisplay*>(&GetDisplay());
        auto* frame = new CMDIFrameWnd;
        ASSERT_TRUE(frame->Create(nullptr, "Kestrin", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{100, 100, 600, 450}));
        std::optional<XTopWindow> shown = WaitForShown(x, "Kestrin");
        ASSERT_TRUE(shown);
        ASSERT_TRUE(WaitFor("the frame on the screen", [&] { return sdl->Presented(); }));
        RECT client{};
        ::GetClientRect(frame->m_hWndMDIClient, &client);
        POINT middle{client.right / 2, client.bottom / 2};
        ::ClientToScreen(frame->m_hWndMDIClient, &middle);
        const COLORREF workspace = GetSysColor(COLOR_APPWORKSPACE);
        ASSERT_TRUE(WaitFor("the workspace on the screen", [&] {
            PumpPending();
            return FromScreenshot(GrabXScreen(x)).GetPixel(middle.x, middle.y) == workspace;
        }));

        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(XResizeById(x, shown->id, {{shown->width + 1, shown->height}, {shown->width, shown->height}}));
            EXPECT_TRUE(WaitFor("the workspace on the screen again", [&] {
                PumpPending();
                return FromScreenshot(GrabXScreen(x)).GetPixel(middle.x, middle.y) == workspace;
            }, std::chrono::seconds(5))) << "round " << i;
        }
        // What the desktop uncovers afterwards is put back from the window's surface: it holds
        // the picture again, not only the screen.
        ASSERT_TRUE(XCoverAndUncover(x, middle.x - 20, middle.y - 20, 40, 40));
        EXPECT_TRUE(WaitFor("the workspace uncovered", [&] {
            PumpPending();
            return FromScreenshot(GrabXScreen(x)).GetPixel(middle.x, middle.y) == workspace;
        }, std::chrono::seconds(5)));
        frame->DestroyWindow();
    });
}

INSTANTIATE_TEST_SUITE_P(Desktops, DesktopWindowsTest, ::testing::Values(Desktop::Bare, Desktop::Managed), DesktopName);

}  // namespace
