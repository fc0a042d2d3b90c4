#include "dialogs/AddVariableDlg.h"

#include "base/Resource.h"
#include "ui/Button.h"
#include "ui/DialogTemplate.h"
#include "ui/Edit.h"
#include "ui/Static.h"

namespace {

constexpr UINT kTemplate = 146;

const DialogItemTemplate kItems[] = {
    {"STATIC", 0xFFFF, 7, 7, 176, 9, "Name of the new variable:", SS_LEFT},
    {"EDIT", 1075, 7, 19, 176, 12, "", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL},
    {"STATIC", 0xFFFF, 7, 35, 176, 18, "Include type specifiers here (e.g. use \"iNumber\").", SS_LEFT},
    {"BUTTON", IDOK, 77, 58, 50, 14, "OK", WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON},
    {"BUTTON", IDCANCEL, 133, 58, 50, 14, "Cancel", WS_TABSTOP},
};

const DialogTemplate kDialog{WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 0, 190, 79, "Add Variable",
                             "MS Sans Serif", 8, kItems};

const ResourceEntry kResources[] = {DialogResource(kTemplate, kDialog)};
const ResourceRegistration kRegistration(kResources);

}  // namespace

CAddVariableDlg::CAddVariableDlg(CWnd* parent) : CNameEntryDlg(kTemplate, parent) {}
