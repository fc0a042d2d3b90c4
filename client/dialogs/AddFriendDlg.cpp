/*
 * Builds the "Add Friend" template from the mask dialog's shared items, with "Nickname:" labelling
 * the extra field, and registers it under the id that the constructor passes on.
 */
#include "dialogs/AddFriendDlg.h"

#include "base/Resource.h"
#include "ui/DialogTemplate.h"

namespace {

const auto kItems = CMaskDlg::Items("Nickname:");

const DialogTemplate kDialog{WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 0, 227, 77, "Add Friend",
                             "MS Sans Serif", 8, kItems};

const ResourceEntry kResources[] = {DialogResource(CAddFriendDlg::kTemplate, kDialog)};
const ResourceRegistration kRegistration(kResources);

}  // namespace

CAddFriendDlg::CAddFriendDlg(CWnd* parent) : CMaskDlg(kTemplate, parent) {}
