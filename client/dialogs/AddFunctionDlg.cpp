/*
 * Registers a name-entry template with its own prompt and hint under id 141, the same id that the
 * constructor hands to the base class.
 */
#include "dialogs/AddFunctionDlg.h"

#include "base/Resource.h"

namespace {

constexpr UINT kTemplate = 141;

const auto kItems = NameEntryItems("Name of the new function:", "Don't include type specifiers in a function name.");
const DialogTemplate kDialog = NameEntryTemplate("Add Function", kItems);

const ResourceEntry kResources[] = {DialogResource(kTemplate, kDialog)};
const ResourceRegistration kRegistration(kResources);

}  // namespace

CAddFunctionDlg::CAddFunctionDlg(CWnd* parent) : CNameEntryDlg(kTemplate, parent) {}
