// The input line: Enter hands the line to the parent, the history ring, nick completion, the
// formatting keys, the length limit and the keys that scroll the window's pane.
#include "windows/InputWnd.h"

#include "Framework.h"
#include "core/RecentSenders.h"
#include "display/headless/HeadlessDisplay.h"
#include "media/NullAudio.h"
#include "schemes/Scheme.h"
#include "schemes/SchemeManager.h"
#include "support/ClipboardText.h"
#include "support/SurfaceCheck.h"
#include "support/HeadlessDialogs.h"
#include "support/Pump.h"
#include "ui/MDIFrameWnd.h"
#include "windows/CellText.h"
#include "windows/OutputWnd.h"
#include "windows/PlumWnd.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// A chat window stand-in: records each line the input line hands it (read as the real windows
// read it, before the input line clears itself) and completes from a nick list of its own.
class ChatStandIn : public CPlumWnd {
public:
    std::vector<std::string> lines;
    std::vector<LPARAM> lParams;
    std::vector<std::string> nicks;
    // Stays null until SetUp has created both windows; OnChar ignores Enter until then.
    CInputWnd* input = nullptr;

    // prefix goes in as the typed text and comes back as what to insert after it. One match for
    // "jo" in "john" returns "hn". Several matches return TRUE with an empty string, so nothing is
    // inserted and nothing beeps. No match returns FALSE and leaves prefix alone, which lets the
    // input line go on to the recent senders.
    BOOL CompleteNick(CString& prefix) const override
    {
        const CString* match = nullptr;
        for (const std::string& nick : nicks) {
            if (CString(nick.c_str()).Left(prefix.GetLength()).CompareNoCase(prefix) != 0)
                continue;
            if (match) {
                prefix.Empty();
                return TRUE;
            }
            // Static so that match still points at a live string after this block ends. It is
            // assigned at most once per call, because a second match returns first.
            static CString found;
            found = nick.c_str();
            match = &found;
        }
        if (!match)
            return FALSE;
        // Only the missing tail is returned, so the typed letters keep their case: "JO" with
        // "John" ends up as "JOhn".
        prefix = match->Mid(prefix.GetLength());
        return TRUE;
    }

protected:
    void OnChar(UINT ch, UINT, UINT)
    {
        if (ch != '\r' || !input)
            return;
        CString text;
        input->GetWindowText(text);
        lines.push_back(text.str());
    }
    // Handling the raw message instead of the usual OnChar arguments lets the tests see the lParam
    // that the input line sent.
    LRESULT OnCharMessage(WPARAM wParam, LPARAM lParam)
    {
        lParams.push_back(lParam);
        OnChar(UINT(wParam), 0, 0);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ChatStandIn, CPlumWnd)
    ON_MESSAGE(WM_CHAR, OnCharMessage)
END_MESSAGE_MAP()

class InputWndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Handles messages left over from an earlier test before new windows exist to receive
        // them.
        PumpPending();
        frame = new CMDIFrameWnd;
        ASSERT_TRUE(frame->Create(nullptr, "Kestrin", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 700, 500)));
        window = new ChatStandIn;
        ASSERT_TRUE(window->CMDIChildWnd::Create(nullptr, "#chat", PLUMWND_VISIBLE, CRect(0, 0, 500, 400), frame));
        pane.Create(RECT{0, 0, 400, 100}, window, 0x4001);
        // The input line gets a pointer to the pane, which its page, Ctrl+Home, Ctrl+End and
        // Ctrl+C keys act on.
        input = new CInputWnd(&pane);
        ASSERT_TRUE(input->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, RECT{0, 100, 400, 125}, window, 0x4000));
        window->input = input;
        input->SetFocus();
        // Drops sounds recorded during set-up, so Beeps() counts from zero.
        audio.Clear();
    }
    void TearDown() override
    {
        // Destroying the frame also destroys the windows inside it. The input object must still
        // exist at that point to get its last messages, so it is deleted afterwards.
        frame->DestroyWindow();
        delete input;
        PumpPending();
    }

    void Send(const char* text)
    {
        input->SetWindowText(text);
        Char('\r');
    }
    // Sent straight to the input line, so it can't carry a modifier. Tests that need Ctrl go
    // through DialogDriver and the chat window.
    void Char(UINT ch) { input->SendMessage(WM_CHAR, ch, 1); }
    void Key(UINT vk) { input->SendMessage(WM_KEYDOWN, vk, 1); }
    std::string Text() const
    {
        CString text;
        input->GetWindowText(text);
        return text.str();
    }
    // The text with the caret put at "|".
    void SetText(const std::string& text)
    {
        // The text must contain a "|"; without one, erase throws std::out_of_range.
        const auto caret = text.find('|');
        std::string plain = text;
        plain.erase(caret, 1);
        input->SetWindowText(plain.c_str());
        input->SetSel(int(caret), int(caret));
    }
    int Beeps() const
    {
        int n = 0;
        for (const PlayedSound& sound : audio.Played())
            n += sound.name == "MessageBeep";
        return n;
    }

    // The reference cast throws std::bad_cast if the selected device is not a NullAudio.
    NullAudio& audio = dynamic_cast<NullAudio&>(SelectAudioDevice("null"));
    CMDIFrameWnd* frame = nullptr;
    ChatStandIn* window = nullptr;
    COutputWnd pane{1};
    CInputWnd* input = nullptr;
};

TEST_F(InputWndTest, EnterHandsTheLineToTheParentAndClears)
{
    Send("hello there");
    ASSERT_EQ(window->lines, std::vector<std::string>{"hello there"});
    // Char sends Enter with lParam 1, so the 0 seen here shows that the input line sends the
    // parent a message of its own and doesn't forward the original.
    EXPECT_EQ(window->lParams, std::vector<LPARAM>{0});
    EXPECT_EQ(Text(), "");
    Key(VK_UP);
    EXPECT_EQ(Text(), "hello there");
}

TEST_F(InputWndTest, EnterOnAnEmptyLineDoesNothing)
{
    Send("");
    EXPECT_TRUE(window->lines.empty());
    // The empty line must not enter the history either, or Up would have an entry to step to.
    Key(VK_UP);
    EXPECT_EQ(Text(), "");
    EXPECT_EQ(Beeps(), 0);
}

TEST_F(InputWndTest, The33rdLineOverwritesTheOldestAndUpStopsAfter31)
{
    for (int i = 1; i <= 33; ++i)
        Send(("line " + std::to_string(i)).c_str());
    std::vector<std::string> seen;
    for (int i = 0; i < 40; ++i) {
        Key(VK_UP);
        if (seen.empty() || seen.back() != Text())
            seen.push_back(Text());
    }
    ASSERT_EQ(seen.size(), 31u);
    EXPECT_EQ(seen.front(), "line 33");
    EXPECT_EQ(seen.back(), "line 3");
}

TEST_F(InputWndTest, AnUnsentLineSurvivesBrowsingAsTheNewestEntry)
{
    Send("first");
    Send("second");
    input->SetWindowText("draft");
    Key(VK_UP);
    EXPECT_EQ(Text(), "second");
    Key(VK_UP);
    EXPECT_EQ(Text(), "first");
    Key(VK_UP);  // nothing older: stays
    EXPECT_EQ(Text(), "first");
    Key(VK_DOWN);
    EXPECT_EQ(Text(), "second");
    Key(VK_DOWN);
    EXPECT_EQ(Text(), "draft");
    // Down past the draft gives an empty line, but the draft stays in the history and the next Up
    // brings it back.
    Key(VK_DOWN);
    EXPECT_EQ(Text(), "");
    Key(VK_UP);
    EXPECT_EQ(Text(), "draft");
}

// Down stores typed text as if it were a history entry without handing it to the parent.
TEST_F(InputWndTest, DownOnATypedLineKeepsItAndClears)
{
    input->SetWindowText("not yet");
    Key(VK_DOWN);
    EXPECT_EQ(Text(), "");
    Key(VK_UP);
    EXPECT_EQ(Text(), "not yet");
    EXPECT_TRUE(window->lines.empty());
}

struct CompletionCase {
    const char* name;
    std::vector<std::string> nicks;    // the window's nick list
    std::vector<std::string> senders; // recent senders, oldest first
    const char* before;                // "|" is the caret
    const char* after;
    int beeps;
};

// Takes the windows and helpers of InputWndTest and adds only the parameter.
class InputWndCompletion : public InputWndTest, public ::testing::WithParamInterface<CompletionCase> {};

TEST_P(InputWndCompletion, ExtendsThePrefixAtTheCaret)
{
    const CompletionCase& c = GetParam();
    window->nicks = c.nicks;
    for (const std::string& sender : c.senders)
        g_recentSenders.Add((sender + "!u@h.example").c_str());
    SetText(c.before);
    Char('\t');
    EXPECT_EQ(Text(), c.after);
    EXPECT_EQ(Beeps(), c.beeps);
}

// A comma starts a new word: in "alice,b| x" the prefix is "b", and "ob" goes in before the blank.
// Several matches stay silent, while a prefix found in neither list beeps.
INSTANTIATE_TEST_SUITE_P(
    Cases, InputWndCompletion,
    ::testing::Values(
        CompletionCase{"one_match", {"john", "alice"}, {}, "hi jo|", "hi john", 0},
        CompletionCase{"ambiguous_inserts_nothing_silently", {"john", "joe"}, {}, "jo|", "jo", 0},
        CompletionCase{"any_case", {"John"}, {}, "JO|", "JOhn", 0},
        CompletionCase{"after_a_comma", {"alice", "bob"}, {}, "alice,b| x", "alice,bob x", 0},
        CompletionCase{"recent_senders_when_the_list_has_none", {"alice"}, {"zed"}, "z|", "zed", 0},
        CompletionCase{"no_match_beeps", {"alice"}, {"bob"}, "q|", "q", 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputWndTest, TabWithASelectionBeeps)
{
    // "jo" would complete to "john" with a plain caret, so the beep can only come from the
    // selection.
    window->nicks = {"john"};
    input->SetWindowText("jo");
    input->SetSel(0, 2);
    Char('\t');
    EXPECT_EQ(Text(), "jo");
    EXPECT_EQ(Beeps(), 1);
}

TEST_F(InputWndTest, ControlKeysTypeTheFormattingCodes)
{
    // Ctrl with a letter arrives in WM_CHAR as the letter's place in the alphabet, so 2 is Ctrl+B
    // and 11 is Ctrl+K. The inserted code can differ from that number: 11 types \x03.
    const struct { UINT ch; char code; } keys[] = {{2, '\x02'}, {11, '\x03'}, {18, '\x16'}, {19, '\x0f'}};
    for (const auto& key : keys) {
        SetText("a|b");
        Char(key.ch);
        EXPECT_EQ(Text(), std::string("a") + key.code + "b") << key.ch;
    }
}

TEST_F(InputWndTest, The451stCharacterBeepsAndAPasteIsCutTo450)
{
    input->SetWindowText(std::string(450, 'x').c_str());
    input->SetSel(450, 450);
    Char('y');
    EXPECT_EQ(Text(), std::string(450, 'x'));
    EXPECT_EQ(Beeps(), 1);
    // Backspace comes through WM_CHAR as well, so the length limit must let it pass on a full
    // line.
    Char('\b');
    EXPECT_EQ(Text().size(), 449u);

    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    const std::string paste(100, 'p');
    // CF_TEXT needs a movable block that ends in a zero byte, hence the extra byte. After
    // SetClipboardData the block belongs to the system and must not be freed here.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, paste.size() + 1);
    std::memcpy(GlobalLock(block), paste.c_str(), paste.size() + 1);
    GlobalUnlock(block);
    SetClipboardData(CF_TEXT, block);
    CloseClipboard();
    SetText("ab|" + std::string(397, 'x'));
    DialogDriver keys(window->m_hWnd);
    keys.Key('V', VK_CONTROL);
    // 399 characters plus 100 pasted make 499, which is 49 too many. The paste goes in whole and
    // the cut is taken from the end of the line: 397 - 49 = 348.
    EXPECT_EQ(Text(), "ab" + std::string(100, 'p') + std::string(348, 'x'));
}

TEST_F(InputWndTest, TheLimitCountsBytesAndNeverLeavesHalfACharacter)
{
    const std::string x447(447, 'x'), euro = "\xE2\x82\xAC";
    SetText(x447 + "|");
    Char(0x20AC);  // three bytes: 450, just fits
    EXPECT_EQ(Text(), x447 + euro);
    EXPECT_EQ(Beeps(), 0);
    SetText(std::string(449, 'x') + "|");
    Char(0xE9);  // two bytes would make 451
    // The character is refused whole: 449 + 2 = 451 is over the limit, and writing one of its
    // bytes would leave broken UTF-8.
    EXPECT_EQ(Text(), std::string(449, 'x'));
    EXPECT_EQ(Beeps(), 1);

    // A paste cut at the limit loses the character that would not fit whole.
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    const std::string paste = "ab" + euro;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, paste.size() + 1);
    std::memcpy(GlobalLock(block), paste.c_str(), paste.size() + 1);
    GlobalUnlock(block);
    SetClipboardData(CF_TEXT, block);
    CloseClipboard();
    SetText(x447 + "|");
    DialogDriver keys(window->m_hWnd);
    keys.Key('V', VK_CONTROL);
    // 447 + 2 + 3 = 452 bytes. A plain cut at 450 would keep one byte of the euro sign, so the
    // line has to stop at 449.
    EXPECT_EQ(Text(), x447 + "ab");
}

TEST_F(InputWndTest, ControlIIsTheUnderlineCode)
{
    SetText("a|b");
    DialogDriver keys(window->m_hWnd);
    keys.Key('I', VK_CONTROL);
    // The literal is split because "\x1fb" would be read as one longer hex escape.
    EXPECT_EQ(Text(), "a\x1f" "b");
}

TEST_F(InputWndTest, ControlCCopiesThePanesSelectionUnlessTextOfTheLineIsSelected)
{
    pane.AddText(CellText("words in the pane"));
    PumpPending();
    HeadlessDisplay& screen = *HeadlessDisplay::Active();
    POINT from{9, 12}, to{390, 12};
    // The points are inside the pane, while the display's mouse calls take screen positions.
    pane.ClientToScreen(&from);
    pane.ClientToScreen(&to);
    screen.MouseMove(from);
    screen.MouseDown(from);
    screen.MouseMove(to);
    screen.MouseUp(to);
    PumpPending();
    // Letting go of the mouse has already copied the selection, before any Ctrl+C.
    ASSERT_EQ(Clipboard(), "words in the pane");

    // Replaces the copied text, so that finding it again proves Ctrl+C fetched it from the pane.
    SetClipboard("elsewhere");
    input->SetFocus();
    DialogDriver keys(window->m_hWnd);
    keys.Key('C', VK_CONTROL);
    EXPECT_EQ(Clipboard(), "words in the pane");
    SetText("typed|");
    keys.Key('C', VK_CONTROL);
    EXPECT_EQ(Clipboard(), "words in the pane") << "nothing of the line is selected";
    input->SetSel(0, 5);
    keys.Key('C', VK_CONTROL);
    EXPECT_EQ(Clipboard(), "typed");
}

TEST_F(InputWndTest, PageKeysScrollThePane)
{
    // 200 lines are far more than the 100 pixel high pane can show, so there is something to
    // scroll.
    for (int i = 0; i < 200; ++i)
        pane.AddText(CellText(("line " + std::to_string(i)).c_str()));
    PumpPending();
    const int bottom = pane.GetScrollPos(SB_VERT);
    Key(VK_PRIOR);
    const int pagedUp = pane.GetScrollPos(SB_VERT);
    EXPECT_LT(pagedUp, bottom);
    Key(VK_NEXT);
    EXPECT_EQ(pane.GetScrollPos(SB_VERT), bottom);
    // Home alone moves the caret only; with Ctrl it goes to the top of the pane.
    Key(VK_HOME);
    EXPECT_EQ(pane.GetScrollPos(SB_VERT), bottom);
    DialogDriver keys(window->m_hWnd);
    keys.Key(VK_HOME, VK_CONTROL);
    EXPECT_EQ(pane.GetScrollPos(SB_VERT), 0);
    keys.Key(VK_END, VK_CONTROL);
    EXPECT_EQ(pane.GetScrollPos(SB_VERT), bottom);
}

TEST_F(InputWndTest, TakesTheColoursOfItsWindowsScheme)
{
    const COLORREF back = RGB(20, 30, 90), ink = RGB(240, 220, 10);
    input->SetWindowText("WWWWWWWW MMMMMMMM");
    auto shot = [&] {
        // Forces a repaint, so each snapshot shows the colours in force at that moment.
        input->Invalidate();
        PumpPending();
        RECT at{};
        input->GetWindowRect(&at);
        const Surface image = HeadlessDisplay::Active()->Snapshot(frame->m_hWnd);
        RECT frameAt{};
        frame->GetWindowRect(&frameAt);
        // The snapshot starts at the frame's corner, so the input line's screen rectangle is
        // shifted by the frame's position before pixels are counted in it.
        return std::make_pair(image, RECT{at.left - frameAt.left, at.top - frameAt.top, at.right - frameAt.left, at.bottom - frameAt.top});
    };
    // No schemes yet: the system's colours.
    auto [plain, plainAt] = shot();
    EXPECT_EQ(CountPixels(plain, back, plainAt), 0);

    g_schemeManager = new CSchemeManager;
    CScheme& scheme = *g_schemeManager->GetScheme(0);
    scheme.SetBackgroundColour(back);
    scheme.GetColourMap().SetColour(1, ink);
    auto [coloured, colouredAt] = shot();
    // Removed before the checks below, so the global is null again whatever they find.
    delete g_schemeManager;
    g_schemeManager = nullptr;
    // The input line covers 400 x 25 = 10000 pixels including its border. The limits are well
    // below that, so the test doesn't depend on exact glyph shapes.
    EXPECT_GT(CountPixels(coloured, back, colouredAt), 3000);
    EXPECT_GT(CountPixels(coloured, ink, colouredAt), 20);
}

TEST(InputWndWithoutPane, ScrollKeysAreHarmless)
{
    PumpPending();
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, RECT{0, 0, 300, 60}, nullptr, 0));
    // With no pane to scroll, these keys must be ignored and not reach through the null pointer.
    CInputWnd input(nullptr);
    ASSERT_TRUE(input.Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, RECT{0, 0, 300, 25}, &parent, 0x4000));
    for (UINT vk : {VK_PRIOR, VK_NEXT, VK_HOME, VK_END})
        input.SendMessage(WM_KEYDOWN, vk, 1);
    input.SetWindowText("x");
    input.SendMessage(WM_CHAR, '\r', 1);  // a parent that ignores the line
    CString text;
    input.GetWindowText(text);
    // The line is cleared even though the parent did nothing with it.
    EXPECT_EQ(text, "");
    // Destroys the child window too, while the input object is still in scope.
    parent.DestroyWindow();
}

}  // namespace
