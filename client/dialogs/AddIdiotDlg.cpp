/*
 * Pairs the mask dialog's shared items, labelled "Brief reason:", with an "Add Idiot" frame and
 * registers the template under the id that the constructor gives CMaskDlg.
 */
#include "dialogs/AddIdiotDlg.h"

#include "base/Resource.h"
#include "ui/DialogTemplate.h"

namespace {

const auto kItems = CMaskDlg::Items("Brief reason:");

const DialogTemplate kDialog{WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 0, 227, 77, "Add Idiot",
                             "MS Sans Serif", 8, kItems};

const ResourceEntry kResources[] = {DialogResource(CAddIdiotDlg::kTemplate, kDialog)};
const ResourceRegistration kRegistration(kResources);

}  // namespace

CAddIdiotDlg::CAddIdiotDlg(CWnd* parent) : CMaskDlg(kTemplate, parent) {}
