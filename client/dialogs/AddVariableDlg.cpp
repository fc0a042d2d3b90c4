/*
 * Registers a name-entry template under id 146 whose hint asks for type specifiers, and gives the
 * base class that id to open it by.
 */
#include "dialogs/AddVariableDlg.h"

#include "base/Resource.h"

namespace {

constexpr UINT kTemplate = 146;

const auto kItems = NameEntryItems("Name of the new variable:", "Include type specifiers here (e.g. use \"iNumber\").");
const DialogTemplate kDialog = NameEntryTemplate("Add Variable", kItems);

const ResourceEntry kResources[] = {DialogResource(kTemplate, kDialog)};
const ResourceRegistration kRegistration(kResources);

}  // namespace

CAddVariableDlg::CAddVariableDlg(CWnd* parent) : CNameEntryDlg(kTemplate, parent) {}
