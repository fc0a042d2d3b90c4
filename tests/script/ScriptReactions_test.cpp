// The reactions page inside the scripting window: what it stores of the sender mask, the jump
// from "Create" to the new function in the editor, and closing the window with values that
// cannot be stored.
#include "ScriptWindowTestBed.h"

#include "irc/IRCNotifyRequest.h"
#include "script/Reaction.h"
#include "script/ReactionList.h"
#include "support/RequestLog.h"
#include "ui/ClientDC.h"

namespace {

using P = CScriptReactions;
enum : int { kEditorModule = 1066, kEditorFunction = 1067, kEditorSource = 1074 };

class ScriptReactionsTest : public ScriptWindowTestBed {
protected:
    ScriptReactionsTest()
    {
        // The page's tip was dismissed long ago.
        m_app.WriteProfileInt(COneShotDialog::kSection, "61224", 1);
        AddModule("Tools", {});
    }
    ReactionList& List() { return *g_state.userPrefs->GetReactions(); }
    // The page with one new reaction for channel messages, its action typed.
    DialogDriver WithReaction(const char* action)
    {
        OpenOn(CScriptWindow::ReactionsPage);
        DialogDriver page = Page();
        page.Click(P::kAdd);
        page.SetText(P::kAction, action);
        page.SelectTreeItem(P::kTree, "ChannelMessage");
        return page;
    }
};

TEST_F(ScriptReactionsTest, ASenderMaskIsStoredOnlyWhole)
{
    struct Case {
        bool check;
        const char* mask;
        bool refused;
        const char* stored;  // the reaction's mask after Apply
    };
    const Case cases[] = {
        {true, "bob", true, ""},
        {true, "bob!*", true, ""},
        {true, "*@host", true, ""},
        {true, "bob!*@*", false, "bob!*@*"},
        {true, "*!*@*.example.org", false, "*!*@*.example.org"},
        // Without the check the mask is no filter; a part of one is not kept.
        {false, "bob", false, ""},
        {false, "bob!b@h", false, "bob!b@h"},
    };
    DialogDriver page = WithReaction("Greet");
    for (const Case& c : cases) {
        if (page.Checked(P::kSenderCheck) != int(c.check))
            page.Click(P::kSenderCheck);
        page.SetText(P::kSender, c.mask);
        const std::size_t before = boxes.Shown().size();
        if (c.refused)
            boxes.ExpectBox(IDOK);
        page.Click(P::kApply);
        Reaction& reaction = *List().At(0);
        if (c.refused) {
            ASSERT_EQ(boxes.Shown().size(), before + 1) << c.mask;
            EXPECT_EQ(boxes.Shown().back().caption, "Sender mask invalid");
            EXPECT_EQ(page.Focus(), page.Item(P::kSender)) << c.mask;
            EXPECT_EQ(page.Text(P::kSender), c.mask) << "what was typed stays to be put right";
            continue;
        }
        EXPECT_EQ(boxes.Shown().size(), before) << c.mask;
        EXPECT_EQ(reaction.m_mask, c.stored) << c.mask;
        EXPECT_EQ((reaction.m_flags & IRCNotifyRequest::matchSender) != 0, c.check) << c.mask;
    }
    // A refused mask leaves the one stored before it.
    page.Click(P::kSenderCheck);
    page.SetText(P::kSender, "carl");
    boxes.ExpectBox(IDOK);
    page.Click(P::kApply);
    EXPECT_EQ(List().At(0)->m_mask, "bob!b@h");
}

TEST_F(ScriptReactionsTest, CreateOpensTheNewFunctionInTheEditor)
{
    DialogDriver reactions = WithReaction("OnGreet");
    reactions.SelectString(P::kModule, "Tools");
    reactions.Click(P::kCreate);
    EXPECT_TRUE(boxes.Shown().empty());
    ASSERT_EQ(ActivePage(), CScriptWindow::EditorPage);
    DialogDriver editor = Page();
    EXPECT_EQ(editor.Text(kEditorModule), "Tools");
    EXPECT_EQ(editor.Text(kEditorFunction), "OnGreet");
    EXPECT_EQ(editor.Text(kEditorSource).Left(12), "OnGreet <>\r\n");
    // Leaving the page stored the reaction with its new owner.
    EXPECT_EQ(List().At(0)->m_owner, m_modules->FindByName("Tools")->GetId());
}

// A second function whose name differs only in capitals would never run: the command word finds
// the first.
TEST_F(ScriptReactionsTest, CreateRefusesANameTheModuleHasInOtherCapitals)
{
    ScriptModule& tools = AddModule("Tools", {{"OnGreet", "OnGreet <>\r\n{\r\n}\r\n", false}});
    DialogDriver reactions = WithReaction("ongreet");
    reactions.SelectString(P::kModule, "Tools");
    boxes.ExpectBox(IDOK);
    reactions.Click(P::kCreate);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, "A function of that name already exists in the chosen module.");
    EXPECT_EQ(boxes.Shown()[0].caption, "Function can't be created");
    EXPECT_EQ(tools.GetFunctionCount(), 1);
    EXPECT_EQ(ActivePage(), CScriptWindow::ReactionsPage);
}

// What the page changed reaches the network when the user leaves the page, as it does with
// "Apply changes".
TEST_F(ScriptReactionsTest, LeavingThePageRenewsTheSubscriptions)
{
    RequestLog network;
    List().Subscribe(m_frameHwnd);
    DialogDriver page = WithReaction("Greet");
    page.SelectTreeItem(P::kTree, "ChannelJoin");
    EXPECT_TRUE(network.added.empty()) << "nothing is subscribed while the user edits";
    ASSERT_TRUE(g_scriptWindow->GetSheet().SetActivePage(CScriptWindow::EditorPage));
    PumpPending();
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_EQ(network.added, std::vector<DWORD>{0x102});
    EXPECT_EQ(List().At(0)->m_eventCode, DWORD(0x102));
}

// A new reaction's line shows the function it was given at once, as every later change does.
TEST_F(ScriptReactionsTest, ANewReactionsLineShowsItsFunction)
{
    OpenOn(CScriptWindow::ReactionsPage);
    DialogDriver page = Page();
    page.Click(P::kAdd);
    ASSERT_EQ(page.Items(P::kList).size(), 1u);
    EXPECT_NE(page.Items(P::kList)[0].Find("\tEnterFuncName\t"), -1) << page.Items(P::kList)[0].c_str();
    EXPECT_EQ(page.Text(P::kAction), "EnterFuncName");
}

// The buttons are wide enough for their captions in the dialog's font, "Disable" included.
TEST_F(ScriptReactionsTest, EveryButtonShowsItsWholeCaption)
{
    OpenOn(CScriptWindow::ReactionsPage);
    auto* page = static_cast<CDialog*>(g_scriptWindow->GetSheet().GetActivePage());
    const struct {
        int id;
        const char* caption;
    } buttons[] = {{P::kAdd, "Add"}, {P::kDelete, "Delete"}, {P::kEnable, "Enable"}, {P::kEnable, "Disable"},
                   {P::kApply, "Apply changes"}, {P::kCreate, "Create"}};
    CClientDC dc(page);
    ASSERT_NE(page->GetFont(), nullptr);
    dc.SelectObject(page->GetFont());
    for (const auto& b : buttons) {
        RECT client{};
        ::GetClientRect(::GetDlgItem(page->m_hWnd, b.id), &client);
        // The raised edge takes two pixels on each side, and the caption wants one more.
        EXPECT_LE(dc.GetTextExtent(b.caption).cx + 6, client.right - client.left) << b.caption;
    }
}

// The page's tip shows over the page it greets, once that has been painted, with its lists filled.
TEST_F(ScriptReactionsTest, TheTipShowsOverThePaintedPage)
{
    m_app.WriteProfileInt(COneShotDialog::kSection, "61224", 0);
    AddModule("Greetings", {});
    bool shown = false;
    bool painted = false;
    std::vector<CString> modules;
    dialogs.ExpectDialog("For your information...", [&](DialogDriver& d) {
        const HWND page = g_scriptWindow->GetSheet().GetActivePage()->m_hWnd;
        shown = ::IsWindowVisible(page) != FALSE;
        RECT pending{};
        painted = !::GetUpdateRect(page, &pending, FALSE) && !::GetUpdateRect(::GetDlgItem(page, P::kList), &pending, FALSE);
        modules = DialogDriver(page).Items(P::kModule);
        d.Click(IDOK);
    });
    OpenOn(CScriptWindow::ReactionsPage);
    EXPECT_EQ(dialogs.Pending(), 0u);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(painted);
    EXPECT_EQ(modules.size(), 3u);
}

TEST_F(ScriptReactionsTest, ClosingTheWindowStoresTheReactionOrStaysOpenToPutItRight)
{
    DialogDriver page = WithReaction("Greet");
    page.Click(P::kSenderCheck);
    page.SetText(P::kSender, "bob");
    boxes.ExpectBox(IDOK);
    g_scriptWindow->SendMessage(WM_CLOSE);
    PumpPending();
    ASSERT_NE(g_scriptWindow, nullptr);
    EXPECT_EQ(BoxTexts().size(), 1u);

    page.SetText(P::kSender, "bob!*@*");
    page.SetText(P::kAction, "Welcome");
    g_scriptWindow->SendMessage(WM_CLOSE);
    PumpPending();
    EXPECT_EQ(g_scriptWindow, nullptr);
    EXPECT_EQ(List().At(0)->m_action, "Welcome");
    EXPECT_EQ(List().At(0)->m_mask, "bob!*@*");
}

TEST_F(ScriptReactionsTest, ThePageCarriesAHelpButtonForItsOwnTopic)
{
    OpenOn(CScriptWindow::ReactionsPage);
    DialogDriver page = Page();
    EXPECT_TRUE(page.Enabled(P::kHelp));
    EXPECT_TRUE(::IsWindowVisible(page.Item(P::kHelp)));
    EXPECT_EQ(g_scriptWindow->GetSheet().GetActivePage()->m_nIDHelp, 148u);
}

// The stored form parts its fields with Ctrl-A: a field holding one is refused, so that what is
// saved reads back the same.
TEST_F(ScriptReactionsTest, AFieldHoldingTheStoredFormsSeparatorIsRefused)
{
    DialogDriver page = WithReaction("Greet");
    page.Click(P::kChannelCheck);
    page.SetText(P::kChannel, "#rx");
    page.Click(P::kApply);
    ASSERT_TRUE(boxes.Shown().empty());
    const CString before = List().At(0)->Serialise();
    for (const int field : {int(P::kAction), int(P::kChannel), int(P::kSender)}) {
        const CString kept = page.Text(field);
        page.SetText(field, "/raw PRIVMSG bob :\x01VERSION\x01");
        const std::size_t shown = boxes.Shown().size();
        boxes.ExpectBox(IDOK);
        page.Click(P::kApply);
        ASSERT_EQ(boxes.Shown().size(), shown + 1) << field;
        EXPECT_EQ(boxes.Shown().back().caption, "Character not allowed") << field;
        EXPECT_EQ(page.Focus(), page.Item(field)) << field;
        EXPECT_EQ(List().At(0)->Serialise(), before) << field;
        page.SetText(field, kept);
    }
    page.Click(P::kApply);
    Reaction again;
    again.Parse(List().At(0)->Serialise());
    EXPECT_EQ(again.m_action, "Greet");
    EXPECT_EQ(again.m_channel, "#rx");
}

}  // namespace
