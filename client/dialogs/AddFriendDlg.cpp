#include "dialogs/AddFriendDlg.h"

#include "base/Resource.h"
#include "ui/Button.h"
#include "ui/DialogTemplate.h"
#include "ui/Edit.h"
#include "ui/Static.h"

namespace {

const DialogItemTemplate kItems[] = {
    {"STATIC", 0xFFFF, 7, 9, 60, 9, "Mask:", SS_LEFT},
    {"EDIT", CMaskDlg::kMask, 70, 7, 150, 12, "", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL},
    {"STATIC", 0xFFFF, 70, 21, 150, 9, "(nickname!username@host, * for any)", SS_LEFT},
    {"STATIC", 0xFFFF, 7, 37, 60, 9, "Nickname:", SS_LEFT},
    {"EDIT", CMaskDlg::kOther, 70, 35, 150, 12, "", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL},
    {"BUTTON", IDOK, 114, 56, 50, 14, "OK", WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON},
    {"BUTTON", IDCANCEL, 170, 56, 50, 14, "Cancel", WS_TABSTOP},
};

const DialogTemplate kDialog{WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 0, 227, 77, "Add Friend",
                             "MS Sans Serif", 8, kItems};

const ResourceEntry kResources[] = {DialogResource(CAddFriendDlg::kTemplate, kDialog)};
const ResourceRegistration kRegistration(kResources);

}  // namespace

CAddFriendDlg::CAddFriendDlg(CWnd* parent) : CMaskDlg(kTemplate, parent) {}
