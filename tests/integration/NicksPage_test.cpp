// The preferences window's Nicks page against ngircd with anope: "Register..." switches to the
// slot's nick and registers it; a nick somebody else registered (anope greets the nick change
// first) and a nick another user holds end with their boxes, and in every failure the slot keeps
// the password it had.
#include "ServicesClient.h"

#include "dialogs/NickRegisterDlg.h"
#include "dialogs/PrefsNicknames.h"
#include "dialogs/PrefsWindow.h"
#include "support/LineClient.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Position of the Nicks tab in the preferences sheet. The cast to CPrefsNicknames further down
// relies on this being that page.
constexpr int kNicksPage = 1;

class NicksPageTest : public ServicesClientTest {
protected:
    void CloseWindows() override
    {
        // There is no window when a test ended before opening one. Otherwise the close is pumped
        // until the global pointer is null, so the next test starts without a leftover window.
        if (g_prefsWindow) {
            g_prefsWindow->SendMessage(WM_CLOSE);
            EXPECT_TRUE(PumpUntil([] { return g_prefsWindow == nullptr; }));
        }
    }

    // The page as the control bar's button and its tab open it.
    DialogDriver OpenNicks()
    {
        CPrefsWindow::Open();
        EXPECT_NE(g_prefsWindow, nullptr);
        g_prefsWindow->GetSheet().SetActivePage(kNicksPage);
        // What the page change left in the queue is handled before the page's handle is taken. The
        // returned driver is of use only while the window stays open.
        PumpPending();
        return DialogDriver(g_prefsWindow->GetSheet().GetActivePage()->m_hWnd);
    }

    // "Register..." of a row answered with a password; the box that ends the dialogue.
    HeadlessBox RegisterRow(DialogDriver& page, int row, const char* password)
    {
        // The answers to the password dialog and to the final box are both set up before the
        // click, since a modal dialog keeps control until it is closed and nothing after the click
        // could answer it.
        client->dialogs.ExpectDialog(CNickRegisterDlg::kTemplate, [password](DialogDriver& d) {
            d.SetText(CNickRegisterDlg::kPassword, password);
            d.Click(IDOK);
        });
        // Counted before the click, so that a box shown earlier is not taken for this row's
        // result.
        const size_t before = client->boxes.Shown().size();
        client->boxes.ExpectBox(IDOK);
        // The button ids of neighbouring rows are three apart: row 0 uses kRegister1 itself, row 1
        // adds 3 and row 2 adds 6.
        EXPECT_TRUE(page.Enabled(CPrefsNicknames::kRegister1 + 3 * row));
        page.Click(CPrefsNicknames::kRegister1 + 3 * row);
        EXPECT_EQ(client->dialogs.Pending(), 0u) << "no password dialog";
        EXPECT_TRUE(PumpUntil([&] { return client->boxes.Shown().size() > before; }, std::chrono::seconds(30)))
            << "the dialogue never ended";
        // Without a new box an empty one is returned, so the caller's caption check fails instead
        // of reading an older box or calling back() on an empty list.
        return client->boxes.Shown().size() > before ? client->boxes.Shown().back() : HeadlessBox{};
    }
};

TEST_F(NicksPageTest, RegisterSwitchesToTheSlotsNickAndStoresThePasswordOnSuccess)
{
    Connect("npfirst");
    g_state.userPrefs->m_Nickname[1] = "npsecond";
    g_state.userPrefs->m_NickPassword[1] = "old-pass";
    DialogDriver page = OpenNicks();
    // Nick fields have consecutive ids, unlike the buttons, so slot 1 is kNick1 + 1.
    EXPECT_EQ(page.Text(CPrefsNicknames::kNick1 + 1), CString("npsecond"));

    const HeadlessBox box = RegisterRow(page, 1, "new-secret");
    EXPECT_EQ(box.caption, "Nick registered OK") << box.text;
    // The type also holds the button bits; the mask leaves only the icon to compare.
    EXPECT_EQ(box.type & MB_ICONMASK, UINT(MB_ICONINFORMATION));
    EXPECT_EQ(g_state.currentNick, CString("npsecond"));
    EXPECT_EQ(g_state.userPrefs->m_NickPassword[1], CString("new-secret"));
    // The box alone does not show that the page has finished; it must also have left its
    // registering state.
    EXPECT_FALSE(static_cast<CPrefsNicknames*>(g_prefsWindow->GetSheet().GetActivePage())->Registering());
}

TEST_F(NicksPageTest, ANickAnotherOwnsIsRefusedAfterTheGreetingAndKeepsTheStoredPassword)
{
    {
        // The owner lives in a block of its own and quits at the end of it, so the nick is
        // registered but no longer in use. Were it still held, the visitor would meet the "in use"
        // refusal that the next test covers.
        LineClient owner;
        ASSERT_TRUE(owner.Connect(Port()));
        ASSERT_TRUE(owner.Register("npowned"));
        const std::string prefix = std::string(":NickServ!services@") + AnopeServices::kHost + " NOTICE ";
        std::string answer;
        // An answer with "must have been using" or "wait" means it is too early, and the command
        // is repeated, at most 20 times. Any other answer ends the loop, and the check after it
        // decides whether that was a success.
        for (int attempt = 0; attempt < 20; ++attempt) {
            ASSERT_TRUE(owner.Send("PRIVMSG NickServ :REGISTER owners-secret"));
            ASSERT_TRUE(owner.ReadUntil([&](const std::string& l) { return l.rfind(prefix, 0) == 0; }, &answer));
            if (answer.find("must have been using") == std::string::npos && answer.find("wait") == std::string::npos)
                break;
            // Asked again after a round trip through the server, not a sleep.
            ASSERT_TRUE(owner.Send("PING :again"));
            ASSERT_TRUE(owner.ReadUntil([](const std::string& l) { return l.find("PONG") != std::string::npos; }));
        }
        ASSERT_NE(answer.find("registered"), std::string::npos) << answer;
        ASSERT_TRUE(owner.Send("QUIT"));
    }
    Connect("npvisitor");
    g_state.userPrefs->m_Nickname[0] = "npowned";
    g_state.userPrefs->m_NickPassword[0] = "kept-pass";
    DialogDriver page = OpenNicks();
    // Emptied just before the registration, so the greeting found afterwards can only have come
    // from it.
    client->notes.clear();
    const HeadlessBox box = RegisterRow(page, 0, "mine-now");
    EXPECT_EQ(box.caption, "Problem registering nick");
    EXPECT_EQ(box.text, "That nickname could not be registered; it is already owned by somebody else. Choose another "
                        "nickname.");
    EXPECT_TRUE(client->HasNote("registered and protected")) << "anope's greeting went on to the main window";
    // The password typed was "mine-now"; the slot must not take it over when the registration
    // fails.
    EXPECT_EQ(g_state.userPrefs->m_NickPassword[0], CString("kept-pass"));
}

TEST_F(NicksPageTest, ANickInUseEndsAtOnceWithoutAskingNickServ)
{
    // The holder stays connected until the test ends, which keeps the nick taken while the page
    // tries to switch to it.
    LineClient holder;
    ASSERT_TRUE(holder.Connect(Port()));
    ASSERT_TRUE(holder.Register("npheld"));
    Connect("npwanter");
    g_state.userPrefs->m_Nickname[2] = "npheld";
    g_state.userPrefs->m_NickPassword[2] = "kept-too";
    DialogDriver page = OpenNicks();
    const HeadlessBox box = RegisterRow(page, 2, "another-one");
    EXPECT_EQ(box.caption, "Problem registering nick");
    EXPECT_EQ(box.text, "That nickname couldn't be registered because it is currently in use.");
    // The refused switch leaves the client with the nick it connected under.
    EXPECT_EQ(g_state.currentNick, CString("npwanter"));
    EXPECT_EQ(g_state.userPrefs->m_NickPassword[2], CString("kept-too"));
}

}  // namespace
