// The keyboard on a real X server, bare and under a window manager: a box answered with a key
// gives the keyboard back to the frame, whose active child takes what is typed next; a dialog,
// also one opened as soon as another ends, keeps the keyboard when its owner is brought forward;
// activating another top-level window moves the X input focus to it.
#include "support/XInput.h"
#include "tests/gui/DesktopSession.h"

#include <atomic>

namespace {

class DesktopFocusTest : public DesktopSession {};

// Waits (from a thread of its own) until `ready` holds, up to the limit.
bool Await(const std::function<bool()>& ready, std::chrono::seconds limit = std::chrono::seconds(20))
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!ready()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

CString EditText(const CEdit& edit)
{
    CString text;
    edit.GetWindowText(text);
    return text;
}

// A chat window as the program has them: an MDI child that hands the focus to its input line.
class TypingChild : public CMDIChildWnd {
public:
    CEdit input;

protected:
    int OnCreate(LPCREATESTRUCT cs)
    {
        if (CMDIChildWnd::OnCreate(cs) == -1)
            return -1;
        return input.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, RECT{4, 4, 300, 28}, this, 100) ? 0 : -1;
    }
    void OnSetFocus(CWnd* old)
    {
        CMDIChildWnd::OnSetFocus(old);
        input.SetFocus();
    }
    void PostNcDestroy() override {}
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TypingChild, CMDIChildWnd)
    ON_WM_CREATE()
    ON_WM_SETFOCUS()
END_MESSAGE_MAP()

const DialogItemTemplate kAskItems[] = {
    {"EDIT", 100, 8, 8, 150, 13, "", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL},
    {"BUTTON", IDOK, 60, 30, 50, 14, "OK", WS_TABSTOP | BS_DEFPUSHBUTTON},
    {"BUTTON", IDCANCEL, 114, 30, 50, 14, "Cancel", WS_TABSTOP},
};
const DialogTemplate kChoose{WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 0, 170, 52, "Choose", "MS Sans Serif", 8,
                             kAskItems};
const DialogTemplate kName{WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 0, 170, 52, "Name it", "MS Sans Serif", 8,
                           kAskItems};
const ResourceEntry kEntries[] = {DialogResource(9911, kChoose), DialogResource(9912, kName)};
const ResourceRegistration kRegistration(kEntries);

// A dialog that keeps what its edit held when OK ended it.
class AskDialog : public CDialog {
public:
    AskDialog(UINT id, CWnd* owner) : CDialog(id, owner) {}
    CString typed;

protected:
    void OnOK() override
    {
        GetDlgItemText(100, typed);
        CDialog::OnOK();
    }
};

TEST_P(DesktopFocusTest, AfterABoxIsAnsweredTheKeysReachTheFramesActiveChild)
{
    RunOnDesktop([](const std::string& x) {
        const int pid = getpid();
        auto* frame = new CMDIFrameWnd;
        ASSERT_TRUE(frame->Create(nullptr, "Kestrin", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{100, 100, 600, 400}));
        TypingChild chat;
        ASSERT_TRUE(chat.Create(nullptr, "#kestrin", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, RECT{10, 10, 400, 200}, frame));
        CEdit& edit = chat.input;
        ASSERT_TRUE(WaitFor("the chat window's input line with the focus", [&] { return GetFocus() == edit.m_hWnd; }));
        const std::optional<XTopWindow> shown = WaitForShown(x, "Kestrin");
        ASSERT_TRUE(shown);

        // The user answers the box with Return once it is up, and types on when it has gone.
        std::atomic<int> step{0};
        std::thread user([&] {
            std::optional<XTopWindow> box;
            if (!Await([&] { return (box = XShownWindow(x, pid, "Update check")).has_value() && XFocusedWindow(x) == box->id; }))
                return;
            step = 1;
            XPressKey(x, "Return");
            if (!Await([&] { return !XShownWindow(x, pid, "Update check"); }))
                return;
            step = 2;
            XTypeText(x, "hello");
            step = 3;
        });
        int answer = 0;
        WhileModal(
            frame, [&] { return step > 0; },
            [&] { answer = frame->MessageBox("Would you like Kestrin to check for a newer version now?", "Update check", MB_YESNO | MB_ICONQUESTION); });
        EXPECT_TRUE(WaitFor("the typed text in the frame's edit", [&] { return step == 3 && EditText(edit) == "hello"; }))
            << "step " << step << ", the edit holds \"" << EditText(edit).c_str() << "\"";
        user.join();
        EXPECT_EQ(answer, IDYES);
        EXPECT_EQ(XFocusedWindow(x), shown->id);
        frame->DestroyWindow();
    });
}

// As "new copy" in one dialog asks for the file's name in the next: the second dialog is opened
// by the handler that ended the first. While each runs, work of the frame's that comes late (as
// start-up's, once the splash has gone) brings the frame forward; the dialog keeps the keyboard,
// and what the user types once it shows goes into it.
TEST_P(DesktopFocusTest, ADialogKeepsTheKeysWhenItsOwnerIsBroughtForward)
{
    RunOnDesktop([](const std::string& x) {
        const int pid = getpid();
        auto* frame = new CMDIFrameWnd;
        ASSERT_TRUE(frame->Create(nullptr, "Kestrin", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{100, 100, 700, 500}));
        TypingChild chat;
        ASSERT_TRUE(chat.Create(nullptr, "#kestrin", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, RECT{10, 10, 400, 200}, frame));
        ASSERT_TRUE(WaitFor("the chat window's input line with the focus", [&] { return GetFocus() == chat.input.m_hWnd; }));
        const std::optional<XTopWindow> shown = WaitForShown(x, "Kestrin");
        ASSERT_TRUE(shown);

        // step: 1 and 2 when the first and the second dialog show, 3 once the user has typed into
        // both, -1 when the user waited in vain; brought: the last step at which the frame was
        // brought forward.
        std::atomic<int> step{0}, brought{0};
        std::atomic<int> failedAt{0};
        std::thread user([&] {
            int at = 0;
            for (const auto& [title, typed] : {std::pair{"Choose", "copy"}, {"Name it", "named"}}) {
                std::optional<XTopWindow> box;
                if (!Await([&, title = title] { return (box = XShownWindow(x, pid, title)).has_value(); })) {
                    failedAt = at + 1, step = -1;
                    return;
                }
                step = ++at;
                // Within the time the program's own wait for the test allows both dialogs.
                if (!Await([&] { return brought == at && XFocusedWindow(x) == box->id; }, std::chrono::seconds(8))) {
                    failedAt = at, step = -1;
                    return;
                }
                XTypeText(x, typed);
                XPressKey(x, "Return");
            }
            step = 3;
        });
        AskDialog choose(9911, frame), name(9912, frame);
        INT_PTR chosen = 0, named = 0;
        WhileModal(
            frame,
            [&] {
                if (step > brought && step < 3) {
                    frame->SetForegroundWindow();
                    brought = int(step);
                }
                if (step < 0) {
                    // The dialog the user gave up on is ended, so that the test goes on.
                    for (CDialog* dialog : {static_cast<CDialog*>(&choose), static_cast<CDialog*>(&name)})
                        if (::IsWindow(dialog->m_hWnd))
                            dialog->EndDialog(IDCANCEL);
                }
                return step == 3 || step < 0;
            },
            [&] {
                chosen = choose.DoModal();
                if (chosen == IDOK)
                    named = name.DoModal();
            });
        user.join();
        ASSERT_EQ(step, 3) << "dialog " << failedAt << " did not take the keyboard";
        EXPECT_EQ(chosen, IDOK);
        EXPECT_EQ(choose.typed, "copy");
        EXPECT_EQ(named, IDOK);
        EXPECT_EQ(name.typed, "named");
        EXPECT_TRUE(WaitFor("the keyboard back with the frame", [&] { return XFocusedWindow(x) == shown->id; }));
        EXPECT_EQ(GetFocus(), chat.input.m_hWnd);
        frame->DestroyWindow();
    });
}

TEST_P(DesktopFocusTest, TheInputFocusFollowsActivationBetweenTopLevelWindows)
{
    RunOnDesktop([](const std::string& x) {
        auto* first = new CFrameWnd;
        ASSERT_TRUE(first->Create(nullptr, "First", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{60, 60, 460, 360}));
        auto* second = new CFrameWnd;
        ASSERT_TRUE(second->Create(nullptr, "Second", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{500, 60, 900, 360}));
        const std::optional<XTopWindow> one = WaitForShown(x, "First");
        const std::optional<XTopWindow> two = WaitForShown(x, "Second");
        ASSERT_TRUE(one && two);
        for (const auto& [window, facts] : {std::pair{first, *one}, {second, *two}, {first, *one}}) {
            window->SetActiveWindow();
            EXPECT_TRUE(WaitFor("the input focus", [&, id = facts.id] { return XFocusedWindow(x) == id; })) << facts.netWmName;
            EXPECT_EQ(GetActiveWindow(), window->m_hWnd);
        }
        // Closing the active window hands the keyboard to the other.
        first->DestroyWindow();
        EXPECT_TRUE(WaitFor("the input focus after a close", [&] { return XFocusedWindow(x) == two->id; }));
        EXPECT_EQ(GetActiveWindow(), second->m_hWnd);
        second->DestroyWindow();
    });
}

INSTANTIATE_TEST_SUITE_P(Desktops, DesktopFocusTest, ::testing::Values(Desktop::Bare, Desktop::Managed), DesktopName);

}  // namespace
