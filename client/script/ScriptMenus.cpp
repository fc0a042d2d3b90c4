#include "script/ScriptMenus.h"

#include "base/Resource.h"
#include "ui/DialogTemplate.h"

namespace {

constexpr UINT kTemplate = 144;

const DialogTemplate kDialog{WS_CHILD | WS_CAPTION, 0, 0, 0, 300, 200, "Menus", "MS Sans Serif", 8,
                             {}};

const ResourceEntry kResources[] = {DialogResource(kTemplate, kDialog)};
const ResourceRegistration kRegistration(kResources);

}  // namespace

CScriptMenus::CScriptMenus() : CPropertyPage(kTemplate) {}
