/*
 * Turns a typed channel name and optional key into a JOIN line, or hands the name to the join
 * window to list who is there. The button handlers work on member fields, so each first calls
 * UpdateData(TRUE), which runs DoDataExchange to copy the controls in. OnSetActive and OnJoin both
 * end by posting WM_TIMER, and OnTimer then returns the focus to the channel edit.
 */
#include "dialogs/JoinSpecific.h"

#include "base/Resource.h"
#include "core/GlobalState.h"
#include "core/UserPrefs.h"
#include "core/Utilities.h"
#include "dialogs/Favourites.h"
#include "dialogs/JoinWindow.h"
#include "ui/Button.h"
#include "ui/DataExchange.h"
#include "ui/DialogTemplate.h"
#include "ui/Static.h"

namespace {

constexpr UINT kTemplate = 230;
constexpr int kHelp = 1002;

const DialogItemTemplate kItems[] = {
    {"STATIC", 0xFFFF, 8, 10, 200, 9, "Channel name (including the #)", SS_LEFT},
    {"EDIT", CJoinSpecific::kChannel, 8, 21, 200, 12, "", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL},
    {"STATIC", 0xFFFF, 8, 42, 200, 9, "Channel key (normally, leave this blank):", SS_LEFT},
    {"EDIT", CJoinSpecific::kKey, 8, 53, 200, 12, "", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL},
    {"BUTTON", CJoinSpecific::kAddToFavourites, 8, 74, 200, 10, "Add to Favourites", WS_TABSTOP | BS_AUTOCHECKBOX},
    {"BUTTON", CJoinSpecific::kJoin, 224, 20, 80, 14, "Join", WS_TABSTOP | BS_DEFPUSHBUTTON},
    {"BUTTON", CJoinSpecific::kWho, 224, 40, 80, 14, "Who's there?", WS_TABSTOP},
    {"BUTTON", kHelp, 322, 186, 14, 13, "IDD_PAGE_JOIN_SPECIFIC", WS_TABSTOP | BS_OWNERDRAW},
};

const DialogTemplate kDialog{WS_CHILD | WS_CAPTION, 0, 0, 0, 344, 204, "Specific channel", "MS Sans Serif", 8,
                             kItems};

const ResourceEntry kResources[] = {DialogResource(kTemplate, kDialog)};
// Built during static initialisation. Objects in one source file are initialised from top to
// bottom, so kItems, kDialog and kResources must stay above it in that order.
const ResourceRegistration kRegistration(kResources);

}  // namespace

BEGIN_MESSAGE_MAP(CJoinSpecific, CPropertyPage)
    ON_BN_CLICKED(CJoinSpecific::kJoin, OnJoin)
    ON_BN_CLICKED(CJoinSpecific::kWho, OnWho)
    ON_WM_CHAR()
    ON_WM_TIMER()
END_MESSAGE_MAP()

CJoinSpecific::CJoinSpecific() : CPropertyPage(kTemplate) {}

void CJoinSpecific::DoDataExchange(CDataExchange* dx)
{
    DDX_Control(dx, kHelp, m_help);
    DDX_Control(dx, kChannel, m_channelEdit);
    DDX_Text(dx, kChannel, m_channel);
    DDX_Text(dx, kKey, m_key);
    DDX_Check(dx, kAddToFavourites, m_addToFavourites);
}

BOOL CJoinSpecific::OnSetActive()
{
    if (!CPropertyPage::OnSetActive())
        return FALSE;
    // The sheet settles its own focus first; the channel edit takes it after.
    PostMessage(WM_TIMER);
    return TRUE;
}

// Answers the WM_TIMER messages posted by this class; no clock is started here, so the id is
// ignored. Being posted, it runs only after the posting handler has returned.
void CJoinSpecific::OnTimer(UINT_PTR)
{
    if (!m_hWnd)
        return;
    GotoDlgCtrl(&m_channelEdit);
    SetDefID(kJoin);
}

void CJoinSpecific::OnChar(UINT ch, UINT repeat, UINT flags)
{
    // Return in the channel edit joins, as "Join" does.
    if (ch == '\r') {
        OnJoin();
        return;
    }
    CPropertyPage::OnChar(ch, repeat, flags);
}

void CJoinSpecific::OnJoin()
{
    if (!UpdateData(TRUE))
        return;
    // Without preferences or a favourites list the channel is still joined, just not kept.
    if (m_addToFavourites && g_state.userPrefs && g_state.userPrefs->GetFavourites())
        g_state.userPrefs->GetFavourites()->Add(m_channel);
    // Channel "#plum" with key "abc" gives "JOIN #plum abc"; with a blank key it gives "JOIN
    // #plum", without a trailing space.
    SendIRCLine(m_key.IsEmpty() ? "JOIN " + m_channel : "JOIN " + m_channel + " " + m_key);
    // The key stays: the next channel is often joined with the same one.
    m_addToFavourites = 0;
    m_channel.Empty();
    // Copies the emptied channel and cleared check box to the controls. Otherwise the old values
    // would stay on screen and be read in again by the next UpdateData(TRUE).
    UpdateData(FALSE);
    PostMessage(WM_TIMER);
}

void CJoinSpecific::OnWho()
{
    if (!UpdateData(TRUE))
        return;
    CJoinWindow::AskWho(m_channel);
}
