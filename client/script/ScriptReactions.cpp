#include "script/ScriptReactions.h"

#include "base/Resource.h"
#include "ui/DialogTemplate.h"

namespace {

constexpr UINT kTemplate = 148;

const DialogTemplate kDialog{WS_CHILD | WS_CAPTION, 0, 0, 0, 300, 200, "Reactions", "MS Sans Serif", 8,
                             {}};

const ResourceEntry kResources[] = {DialogResource(kTemplate, kDialog)};
const ResourceRegistration kRegistration(kResources);

}  // namespace

CScriptReactions::CScriptReactions() : CPropertyPage(kTemplate) {}
