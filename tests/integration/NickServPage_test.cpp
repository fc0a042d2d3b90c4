// The NickServ page of the nick-information window against ngircd with anope: the own nick,
// registered and kept in a nick slot with its password, fills from anope's INFO and opens its
// settings; a nick nobody registered says so; a password change NickServ does not take ends with
// the slot's password kept.
#include "ServicesClient.h"

#include "dialogs/NickInfoNickserv.h"
#include "dialogs/NickInfoWindow.h"
#include "dialogs/NickRegisterDlg.h"

#include <gtest/gtest.h>

class NickServPageTest : public ServicesClientTest {
protected:
    void CloseWindows() override
    {
        for (HWND child = ::GetWindow(client->main->m_hWndMDIClient, GW_CHILD); child;) {
            const HWND next = ::GetWindow(child, GW_HWNDNEXT);
            if (dynamic_cast<CNickInfoWindow*>(CWnd::FromHandle(child))) {
                ::SendMessage(child, WM_CLOSE, 0, 0);
                EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(child); }));
            }
            child = next;
        }
    }

    // /NickInfo typed, then the NickServ tab; the page once its status is no longer the wait.
    CNickInfoNickserv* OpenNickServ(const char* nick)
    {
        Type(CString("/NickInfo ") + nick);
        CNickInfoWindow* window = nullptr;
        for (HWND child = ::GetWindow(client->main->m_hWndMDIClient, GW_CHILD); child && !window;
             child = ::GetWindow(child, GW_HWNDNEXT))
            if (auto* w = dynamic_cast<CNickInfoWindow*>(CWnd::FromHandle(child)); w && w->Nick() == nick) window = w;
        EXPECT_NE(window, nullptr);
        if (!window || !window->Sheet().SetActivePage(CNickInfoWindow::kNickServPage)) return nullptr;
        CNickInfoNickserv* page = window->NickServPage();
        DialogDriver d(page->m_hWnd);
        EXPECT_TRUE(PumpUntil([&] { return d.Text(CNickInfoNickserv::kStatus) != "(Please wait)"; }))
            << "no answer from NickServ";
        return page;
    }
};

TEST_F(NickServPageTest, OwnRegisteredNickFillsAndOpensItsSettingsAndAnUnregisteredOneSaysSo)
{
    Connect("nsowner");
    RegisterNick("secret-one");
    g_state.userPrefs->m_NickPassword[0] = "secret-one";

    CNickInfoNickserv* page = OpenNickServ("nsowner");
    ASSERT_NE(page, nullptr);
    DialogDriver d(page->m_hWnd);
    EXPECT_EQ(d.Text(CNickInfoNickserv::kStatus), CString(" Flying low")) << "anope's \"NICK is NAME\", the client's marker left out";
    ASSERT_TRUE(PumpUntil([&] { return d.Enabled(CNickInfoNickserv::kChangePassword); }))
        << "the own registered nick in use opens its settings after INFO";
    EXPECT_FALSE(d.Text(CNickInfoNickserv::kRegistered).IsEmpty());
    for (int id : {CNickInfoNickserv::kSetUrl, CNickInfoNickserv::kSetKill, CNickInfoNickserv::kSetForward,
                   CNickInfoNickserv::kKillOff, CNickInfoNickserv::kKillOn, CNickInfoNickserv::kForward})
        EXPECT_TRUE(d.Enabled(id)) << id;
    EXPECT_EQ(d.Checked(CNickInfoNickserv::kKillOn) + d.Checked(CNickInfoNickserv::kKillOff), 1);

    // Anope has no "set passwd": its refusal goes to the main window, and the slot keeps the
    // password that works.
    client->dialogs.ExpectDialog(CNickRegisterDlg::kTemplate, [](DialogDriver& dialog) {
        dialog.SetText(CNickRegisterDlg::kPassword, "secret-two");
        dialog.Click(IDOK);
    });
    d.Click(CNickInfoNickserv::kChangePassword);
    EXPECT_EQ(client->dialogs.Pending(), 0u) << "Change password... opened no password dialog";
    // A round trip to NickServ after its answer.
    client->notes.clear();
    Type("/ns HELP");
    ASSERT_TRUE(PumpUntil([&] { return client->HasNote("NickServ"); }));
    EXPECT_EQ(g_state.userPrefs->m_NickPassword[0], CString("secret-one"));

    CNickInfoNickserv* other = OpenNickServ("nsnobody");
    ASSERT_NE(other, nullptr);
    DialogDriver o(other->m_hWnd);
    EXPECT_EQ(o.Text(CNickInfoNickserv::kStatus), CString("(Nick not registered)"));
    EXPECT_EQ(o.Text(CNickInfoNickserv::kSeenAddress), CString("See /whois for"));
    EXPECT_FALSE(o.Enabled(CNickInfoNickserv::kChangePassword));
}
