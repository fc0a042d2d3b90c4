/*
 * Asks a yes-or-no question whose answer decides whether the wizard ends here or goes on. Clicking
 * a radio button switches the sheet between Finish and Next at once, while m_more takes the answer
 * only when the exchange runs. OnSetActive uses m_more to restore the matching button when the
 * user returns. As the buttons belong to the sheet, the page also resets them on its way out in
 * either direction.
 */
#include "dialogs/Welcome4.h"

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

const DialogItemTemplate kItems[] = {
    {"STATIC", 0xFFFF, 8, 8, 244, 36,
     "Have you already registered nicknames or channels with the network's services, and would you like to enter "
     "their passwords now?",
     SS_LEFT | SS_NOPREFIX},
    {"BUTTON", CWelcome4::kDone, 20, 50, 200, 10, "No, I'm done", WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON},
    {"BUTTON", CWelcome4::kMore, 20, 66, 200, 10, "Yes, let me enter the details", BS_AUTORADIOBUTTON},
};

const DialogTemplate kDialog{WS_CHILD | WS_CAPTION, 0, 0, 0, 260, 150, "Initial configuration", "MS Sans Serif", 8,
                             kItems};

const ResourceEntry kResources[] = {DialogResource(CWelcome4::kTemplate, kDialog)};
const ResourceRegistration kRegistration(kResources);

}  // namespace

BEGIN_MESSAGE_MAP(CWelcome4, CPropertyPage)
    ON_BN_CLICKED(CWelcome4::kDone, OnDone)
    ON_BN_CLICKED(CWelcome4::kMore, OnMore)
END_MESSAGE_MAP()

CWelcome4::CWelcome4() : CPropertyPage(kTemplate) {}

void CWelcome4::DoDataExchange(CDataExchange* dx)
{
    // The radios in the order of the choice: "No" (0) first, whatever their ids.
    if (dx->m_bSaveAndValidate)
        m_more = IsDlgButtonChecked(kMore) ? 1 : 0;
    else
        CheckRadioButton(kMore, kDone, m_more ? kMore : kDone);
}

// Finish and Next are alternatives here: "No" gives Back and Finish, "Yes" gives Back and Next.
void CWelcome4::Buttons(bool more)
{
    if (CPropertySheet* sheet = GetSheet())
        sheet->SetWizardButtons(PSWIZB_BACK | (more ? PSWIZB_NEXT : PSWIZB_FINISH));
}

BOOL CWelcome4::OnSetActive()
{
    if (!CPropertyPage::OnSetActive())
        return FALSE;
    Buttons(m_more != 0);
    return TRUE;
}

void CWelcome4::OnDone()
{
    Buttons(false);
}

void CWelcome4::OnMore()
{
    Buttons(true);
}

// With "No" chosen the sheet shows Finish, which would be wrong on the page before, so Next is put
// back first.
LRESULT CWelcome4::OnWizardBack()
{
    if (CPropertySheet* sheet = GetSheet())
        sheet->SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
    return CPropertyPage::OnWizardBack();
}

LRESULT CWelcome4::OnWizardNext()
{
    // The last page comes next.
    if (CPropertySheet* sheet = GetSheet())
        sheet->SetWizardButtons(PSWIZB_BACK | PSWIZB_FINISH);
    return CPropertyPage::OnWizardNext();
}
