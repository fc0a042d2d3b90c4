/*
 * Builds the dialog from a static template and carries the chosen option in m_choice. The template
 * is registered as a resource under IDD, the same number the constructor gives to CDialog.
 * DoDataExchange then links the radio buttons with m_choice.
 */
#include "schemes/SchemeEditDialog.h"

#include "base/Resource.h"
#include "ui/Button.h"
#include "ui/DataExchange.h"
#include "ui/DialogTemplate.h"
#include "ui/Static.h"

namespace {

// The three radio buttons must keep this order, since their place in the group is the value of
// m_choice. WS_GROUP on the first starts the group and WS_GROUP on OK ends it.
const DialogItemTemplate kItems[] = {
    {"STATIC", 0xFFFF, 8, 6, 252, 36,
     "This window does not have its own scheme; it uses a scheme that also applies to many other windows. If you "
     "change the existing scheme, you will affect the other windows too. What would you like to do?",
     SS_LEFT | SS_NOPREFIX},
    {"STATIC", 0xFFFF, 8, 48, 252, 9, "Create a new scheme specific to this window:", SS_LEFT | SS_NOPREFIX},
    {"BUTTON", 1223, 18, 60, 242, 10, "by making a new copy of the current scheme",
     BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP},
    {"BUTTON", 1224, 18, 74, 242, 10, "by starting from a blank scheme", BS_AUTORADIOBUTTON},
    {"BUTTON", 1225, 8, 92, 252, 10, "Edit the existing scheme", BS_AUTORADIOBUTTON},
    {"STATIC", 0xFFFF, 8, 110, 252, 28,
     "If none of these options applies (for example if you want to delete a scheme) you should go to the "
     "Schemes page of the Prefs dialog.",
     SS_LEFT | SS_NOPREFIX},
    {"BUTTON", IDOK, 154, 144, 50, 14, "OK", WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON},
    {"BUTTON", IDCANCEL, 210, 144, 50, 14, "Cancel", WS_TABSTOP},
};

const DialogTemplate kDialog{WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 0, 268, 164, "Edit scheme",
                             "MS Sans Serif", 8, kItems};

const ResourceEntry kResources[] = {DialogResource(CSchemeEditDialog::IDD, kDialog)};
const ResourceRegistration kRegistration(kResources);

}  // namespace

CSchemeEditDialog::CSchemeEditDialog(CWnd* parent) : CDialog(IDD, parent) {}

void CSchemeEditDialog::DoDataExchange(CDataExchange* dx)
{
    // Only the first button of the group is named. The value is a position from 0, so button 1225,
    // the third, gives 2, which is Existing.
    DDX_Radio(dx, 1223, m_choice);
}
