/*
 * Builds the five configuration pages and runs them as one modal wizard.
 */
#include "dialogs/FirstRunWizard.h"

#include "dialogs/Welcome1.h"
#include "dialogs/Welcome2.h"
#include "dialogs/Welcome3.h"
#include "dialogs/Welcome4.h"
#include "dialogs/Welcome5.h"
#include "ui/PropertySheet.h"

void RunFirstRunWizard(CWnd* parent)
{
    // The sheet is given pointers to these pages, so they are declared before it and destroyed
    // after it.
    CWelcome1 welcome;
    CWelcome2 nickname;
    CWelcome3 region;
    CWelcome4 question;
    CWelcome5 details;
    CPropertySheet sheet("Initial configuration", parent);
    for (CPropertyPage* page : std::initializer_list<CPropertyPage*>{&welcome, &nickname, &region, &question, &details})
        sheet.AddPage(page);
    sheet.SetWizardMode();
    sheet.DoModal();
}
