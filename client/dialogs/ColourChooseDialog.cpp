/*
 * Shows the Windows colour dialog in the program's own layout, which is registered here as a
 * resource and handed to CColorDialog by its number.
 */
#include "dialogs/ColourChooseDialog.h"

#include "base/Resource.h"
#include "ui/Button.h"
#include "ui/DialogTemplate.h"
#include "ui/Edit.h"
#include "ui/Static.h"

namespace {

constexpr UINT kTemplate = 217;

// The common dialog finds its controls by the COLOR_ ids, so these have to stay. It draws 48 basic
// colours in 6 rows and 16 custom ones in 2, so boxes 84 and 28 units high give each row 14 units.
const DialogItemTemplate kItems[] = {
    {"STATIC", 0xFFFF, 6, 6, 124, 9, "&Basic colours:", SS_LEFT},
    {"STATIC", COLOR_BOX1, 6, 16, 124, 84, "", SS_NOTIFY},
    {"STATIC", 0xFFFF, 6, 104, 124, 9, "&Custom colours:", SS_LEFT},
    {"STATIC", COLOR_CUSTOM1, 6, 114, 124, 28, "", SS_NOTIFY},
    {"STATIC", 0xFFFF, 140, 6, 70, 9, "Colour:", SS_LEFT},
    {"STATIC", COLOR_CURRENT, 140, 16, 74, 40, "", WS_BORDER},
    {"STATIC", 0xFFFF, 140, 64, 30, 9, "&Red:", SS_LEFT},
    {"EDIT", COLOR_RED, 176, 62, 38, 12, "", WS_TABSTOP | WS_BORDER | ES_NUMBER},
    {"STATIC", 0xFFFF, 140, 80, 30, 9, "&Green:", SS_LEFT},
    {"EDIT", COLOR_GREEN, 176, 78, 38, 12, "", WS_TABSTOP | WS_BORDER | ES_NUMBER},
    {"STATIC", 0xFFFF, 140, 96, 30, 9, "Bl&ue:", SS_LEFT},
    {"EDIT", COLOR_BLUE, 176, 94, 38, 12, "", WS_TABSTOP | WS_BORDER | ES_NUMBER},
    {"BUTTON", COLOR_ADD, 140, 114, 74, 14, "&Add to custom colours", WS_TABSTOP},
    {"BUTTON", IDOK, 104, 150, 52, 14, "OK", WS_TABSTOP | BS_DEFPUSHBUTTON},
    {"BUTTON", IDCANCEL, 162, 150, 52, 14, "Cancel", WS_TABSTOP},
};

const DialogTemplate kDialog{WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 0, 220, 170, "Colour",
                             "MS Sans Serif", 8, kItems};

const ResourceEntry kResources[] = {DialogResource(kTemplate, kDialog)};
const ResourceRegistration kRegistration(kResources);

}  // namespace

// CC_FULLOPEN shows the custom-colour part at once, which suits a layout with everything in one
// view. CC_ENABLETEMPLATE makes the dialog use the template named in m_cc.
CColourChooseDialog::CColourChooseDialog(COLORREF initial, CWnd* parent)
    : CColorDialog(initial, CC_FULLOPEN | CC_ENABLETEMPLATE, parent)
{
    // This has to be the number registered above, and set before DoModal, which passes m_cc to the
    // system.
    m_cc.lpTemplateName = MAKEINTRESOURCE(kTemplate);
}
