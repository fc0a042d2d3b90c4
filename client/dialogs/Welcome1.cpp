/*
 * Supplies the wizard's opening page, which holds only static text and collects nothing, so its
 * one task is to set the sheet's buttons each time it becomes active.
 */
#include "dialogs/Welcome1.h"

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
    {"STATIC", 0xFFFF, 8, 8, 244, 26, "Welcome to Kestrin!", SS_LEFT | SS_NOPREFIX},
    {"STATIC", 0xFFFF, 8, 36, 244, 60,
     "Before you start chatting, Kestrin needs to know a couple of things: the nickname you'd like to be known by, "
     "and where you are, so that it can pick a server near you.\n\nClick Next to begin.",
     SS_LEFT | SS_NOPREFIX},
};

const DialogTemplate kDialog{WS_CHILD | WS_CAPTION, 0, 0, 0, 260, 150, "Initial configuration", "MS Sans Serif", 8,
                             kItems};

const ResourceEntry kResources[] = {DialogResource(CWelcome1::kTemplate, kDialog)};
const ResourceRegistration kRegistration(kResources);

}  // namespace

CWelcome1::CWelcome1() : CPropertyPage(kTemplate) {}

// The base class may refuse the activation, and the buttons are then left alone.
BOOL CWelcome1::OnSetActive()
{
    if (!CPropertyPage::OnSetActive())
        return FALSE;
    CancelToClose();
    // Next is the only button offered, as no page comes before this one. The buttons belong to the
    // sheet, so a page without one skips the step.
    if (CPropertySheet* sheet = GetSheet())
        sheet->SetWizardButtons(PSWIZB_NEXT);
    return TRUE;
}
