/*
 * Asks for a region with two radio buttons and writes the matching server to the preferences when
 * the page's window is destroyed. The exchange keeps the choice in m_region until then, so going
 * back and forth in the wizard changes no preference here.
 */
#include "dialogs/Welcome3.h"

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

// WS_GROUP on the first radio button starts the group that DDX_Radio counts through, so the order
// here decides the values: America is 0 and Europe 1.
const DialogItemTemplate kItems[] = {
    {"STATIC", 0xFFFF, 8, 8, 244, 26, "Where are you? Kestrin connects you to a server in your part of the world.",
     SS_LEFT | SS_NOPREFIX},
    {"BUTTON", CWelcome3::kAmerica, 20, 40, 120, 10, "America", WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON},
    {"BUTTON", CWelcome3::kEurope, 20, 56, 120, 10, "Europe", BS_AUTORADIOBUTTON},
};

const DialogTemplate kDialog{WS_CHILD | WS_CAPTION, 0, 0, 0, 260, 150, "Initial configuration", "MS Sans Serif", 8,
                             kItems};

const ResourceEntry kResources[] = {DialogResource(CWelcome3::kTemplate, kDialog)};
const ResourceRegistration kRegistration(kResources);

}  // namespace

BEGIN_MESSAGE_MAP(CWelcome3, CPropertyPage)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CWelcome3::CWelcome3() : CPropertyPage(kTemplate) {}

BOOL CWelcome3::OnSetActive()
{
    if (!CPropertyPage::OnSetActive())
        return FALSE;
    if (CPropertySheet* sheet = GetSheet())
        sheet->SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
    return TRUE;
}

void CWelcome3::DoDataExchange(CDataExchange* dx)
{
    DDX_Radio(dx, kAmerica, m_region);
}

// Overwrites all three slots with the same server and port. Any m_region other than 0 counts as
// Europe, which is also the starting value.
void CWelcome3::OnDestroy()
{
    if (CUserPrefs* prefs = g_state.userPrefs)
        for (int slot = 0; slot < 3; ++slot) {
            prefs->m_Server[slot] = m_region == 0 ? kAmericanServer : kEuropeanServer;
            prefs->m_Port[slot] = kPort;
        }
    // The base class comes last, after the choice has been stored.
    CPropertyPage::OnDestroy();
}
