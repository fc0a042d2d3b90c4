/*
 * Connects nine text edits to nine string fields of the shared preferences by position: the offset
 * of a control id from kTagline indexes both the field and its length limit. Texts are exchanged
 * as a whole when the page loads or is left, and one at a time while the user types. Typing counts
 * only after the page has finished initialising.
 */
#include "dialogs/PrefsYourInfo.h"

#include "base/Resource.h"
#include "core/GlobalState.h"
#include "core/UserPrefs.h"
#include "ui/Button.h"
#include "ui/DataExchange.h"
#include "ui/DialogTemplate.h"
#include "ui/Edit.h"
#include "ui/Static.h"
#include "windows/OneShotDialog.h"

namespace {

constexpr UINT kTemplate = 140;
constexpr int kHelp = 1002;
constexpr UINT kTip = 61225;
// The longest text of each field, in control order.
constexpr int kLimits[] = {128, 128, 128, 128, 128, 128, 6144, 8, 480};
constexpr DWORD kEdit = WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;

// The edits run from 1022 to 1030 without a gap, in the order of kLimits and Field. A new edit
// needs its place in all three, and the loop count in DoDataExchange has to follow.
const DialogItemTemplate kItems[] = {
    {"STATIC", 0xFFFF, 8, 8, 60, 9, "Tagline", SS_LEFT},
    {"EDIT", 1022, 72, 6, 264, 12, "", kEdit},
    {"STATIC", 0xFFFF, 8, 24, 60, 9, "Real name", SS_LEFT},
    {"EDIT", 1023, 72, 22, 264, 12, "", kEdit},
    {"STATIC", 0xFFFF, 8, 40, 60, 9, "Email address", SS_LEFT},
    {"EDIT", 1024, 72, 38, 264, 12, "", kEdit},
    {"STATIC", 0xFFFF, 8, 56, 60, 9, "Age", SS_LEFT},
    {"EDIT", 1025, 72, 54, 60, 12, "", kEdit},
    {"STATIC", 0xFFFF, 140, 56, 30, 9, "Sex", SS_LEFT},
    {"EDIT", 1026, 172, 54, 60, 12, "", kEdit},
    {"STATIC", 0xFFFF, 8, 72, 120, 9, "Location (state/country)", SS_LEFT},
    {"EDIT", 1027, 132, 70, 204, 12, "", kEdit},
    {"STATIC", 0xFFFF, 8, 88, 328, 9, "Description or other more detailed information", SS_LEFT},
    {"EDIT", 1028, 8, 98, 328, 34, "", WS_TABSTOP | WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN},
    {"STATIC", 0xFFFF, 8, 138, 260, 9, "Username (text before the @ when your identity is shown on IRC):", SS_LEFT},
    {"EDIT", 1029, 272, 136, 64, 12, "", kEdit},
    {"STATIC", 0xFFFF, 8, 156, 90, 9, "Default quit message:", SS_LEFT},
    {"EDIT", 1030, 100, 154, 236, 12, "", kEdit},
    {"BUTTON", kHelp, 322, 186, 14, 13, "IDD_PAGE_PREFS_YOURINFO", WS_TABSTOP | BS_OWNERDRAW},
};

const DialogTemplate kDialog{WS_CHILD | WS_CAPTION, 0, 0, 0, 344, 204, "Your info", "MS Sans Serif", 8, kItems};

const ResourceEntry kResources[] = {DialogResource(kTemplate, kDialog)};
const ResourceRegistration kRegistration(kResources);

// The field of each edit, in control order.
CString& Field(CUserPrefs& prefs, int index)
{
    // Returns a reference into the preferences, so assigning to the result changes the setting
    // itself. The index is not checked and must be from 0 to 8.
    CString* const fields[] = {&prefs.m_Tagline, &prefs.m_RealName, &prefs.m_Email,
                               &prefs.m_Age,     &prefs.m_Sex,      &prefs.m_Location,
                               &prefs.m_Description, &prefs.m_Username, &prefs.m_QuitMessage};
    return *fields[index];
}

}  // namespace

BEGIN_MESSAGE_MAP(CPrefsYourInfo, CPropertyPage)
    ON_CONTROL_RANGE(EN_CHANGE, CPrefsYourInfo::kTagline, CPrefsYourInfo::kQuitMessage, OnEditChange)
END_MESSAGE_MAP()

CPrefsYourInfo::CPrefsYourInfo() : CPropertyPage(kTemplate) {}

void CPrefsYourInfo::DoDataExchange(CDataExchange* dx)
{
    DDX_Control(dx, kHelp, m_help);
    CUserPrefs* prefs = g_state.userPrefs;
    if (!prefs)
        return;
    for (int i = 0; i < 9; ++i) {
        DDX_Text(dx, kTagline + i, Field(*prefs, i));
        DDV_MaxChars(dx, Field(*prefs, i), kLimits[i]);
    }
}

BOOL CPrefsYourInfo::OnInitDialog()
{
    // The base class fills the edits here, which raises EN_CHANGE; m_initialised is still FALSE,
    // so OnEditChange ignores it.
    CPropertyPage::OnInitDialog();
    COneShotDialog tip(kTip, this);
    tip.DoModal();
    // Set only after the tip has closed; from here on, typing reaches the preferences.
    m_initialised = TRUE;
    return TRUE;
}

void CPrefsYourInfo::OnEditChange(UINT id)
{
    // Each text counts as it is typed, while it is within its length; leaving the page says
    // when one is too long.
    CUserPrefs* prefs = g_state.userPrefs;
    if (!m_initialised || !prefs)
        return;
    CString text;
    GetDlgItemText(int(id), text);
    // For the username, id 1029 gives index 7 and a limit of 8. Eight characters are stored, and
    // typing a ninth leaves the stored eight as they are.
    if (text.GetLength() <= kLimits[id - kTagline])
        Field(*prefs, int(id - kTagline)) = text;
}
