/*
 * Collects up to three nicknames with their passwords and any number of channel passwords. The
 * nickname fields are tied directly to the preferences, so every exchange that saves stores them.
 * The channel pair goes through two members instead and reaches the preferences only through
 * OnAdd, so a channel typed without pressing Add is not stored.
 */
#include "dialogs/Welcome5.h"

#include "base/Resource.h"
#include "core/GlobalState.h"
#include "core/UserPrefs.h"
#include "ui/Button.h"
#include "ui/DataExchange.h"
#include "ui/DialogTemplate.h"
#include "ui/Edit.h"
#include "ui/PropertySheet.h"
#include "ui/Static.h"

namespace {

constexpr DWORD kEdit = WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;
// The password fields differ from the plain ones only in hiding what is typed.
constexpr DWORD kPassword = kEdit | ES_PASSWORD;

using W = CWelcome5;
const DialogItemTemplate kItems[] = {
    {"STATIC", 0xFFFF, 8, 4, 244, 9, "Your registered nicknames and their passwords:", SS_LEFT},
    {"EDIT", W::kNick1, 8, 16, 110, 12, "", kEdit},
    {"EDIT", W::kNick1 + 1, 124, 16, 110, 12, "", kPassword},
    {"EDIT", W::kNick1 + 2, 8, 32, 110, 12, "", kEdit},
    {"EDIT", W::kNick1 + 3, 124, 32, 110, 12, "", kPassword},
    {"EDIT", W::kNick1 + 4, 8, 48, 110, 12, "", kEdit},
    {"EDIT", W::kNick1 + 5, 124, 48, 110, 12, "", kPassword},
    {"STATIC", 0xFFFF, 8, 72, 244, 9, "A registered channel and its password (Add each one):", SS_LEFT},
    {"EDIT", W::kChannel, 8, 84, 110, 12, "", kEdit},
    {"EDIT", W::kChannelPassword, 124, 84, 80, 12, "", kPassword},
    {"BUTTON", W::kAdd, 208, 83, 44, 14, "Add", WS_TABSTOP | BS_PUSHBUTTON},
};

const DialogTemplate kDialog{WS_CHILD | WS_CAPTION, 0, 0, 0, 260, 150, "Initial configuration", "MS Sans Serif", 8,
                             kItems};

const ResourceEntry kResources[] = {DialogResource(CWelcome5::kTemplate, kDialog)};
const ResourceRegistration kRegistration(kResources);

}  // namespace

BEGIN_MESSAGE_MAP(CWelcome5, CPropertyPage)
    ON_BN_CLICKED(CWelcome5::kAdd, OnAdd)
END_MESSAGE_MAP()

CWelcome5::CWelcome5() : CPropertyPage(kTemplate) {}

BOOL CWelcome5::OnSetActive()
{
    if (!CPropertyPage::OnSetActive())
        return FALSE;
    if (CPropertySheet* sheet = GetSheet())
        sheet->SetWizardButtons(PSWIZB_BACK | PSWIZB_FINISH);
    return TRUE;
}

void CWelcome5::DoDataExchange(CDataExchange* dx)
{
    // Ids alternate between nickname and password: for i = 1 the nickname is kNick1 + 2 and its
    // password kNick1 + 3, so the template must keep that order. Without preferences these six
    // fields are left out of the exchange.
    if (CUserPrefs* prefs = g_state.userPrefs)
        for (int i = 0; i < 3; ++i) {
            DDX_Text(dx, kNick1 + 2 * i, prefs->m_Nickname[i]);
            // The length check must directly follow the exchange of the same field, since a
            // failure sends the focus to the control exchanged last.
            DDV_MaxChars(dx, prefs->m_Nickname[i], kMaxNickname);
            DDX_Text(dx, kNick1 + 2 * i + 1, prefs->m_NickPassword[i]);
        }
    DDX_Text(dx, kChannel, m_channel);
    DDX_Text(dx, kChannelPassword, m_channelPassword);
}

void CWelcome5::OnAdd()
{
    // Reads the whole page, so a nickname that is too long also stops the channel from being
    // added, and what was typed stays in place.
    if (!UpdateData(TRUE) || !g_state.userPrefs)
        return;
    // Blanks around the channel name would make it a different name; the password is taken exactly
    // as typed.
    m_channel.TrimLeft();
    m_channel.TrimRight();
    if (!m_channel.IsEmpty())
        g_state.userPrefs->SetChannelPassword(m_channel, m_channelPassword);
    // Members and controls are cleared together, so a later exchange in either direction cannot
    // bring the old pair back. This happens for an empty channel name too.
    m_channel.Empty();
    m_channelPassword.Empty();
    SetDlgItemText(kChannel, "");
    SetDlgItemText(kChannelPassword, "");
    GotoDlgCtrl(GetDlgItem(kChannel));
}
