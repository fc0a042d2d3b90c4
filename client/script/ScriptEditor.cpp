#include "script/ScriptEditor.h"

#include "base/Resource.h"
#include "ui/DialogTemplate.h"

namespace {

constexpr UINT kTemplate = 145;

const DialogTemplate kDialog{WS_CHILD | WS_CAPTION, 0, 0, 0, 300, 200, "Editor", "MS Sans Serif", 8,
                             {}};

const ResourceEntry kResources[] = {DialogResource(kTemplate, kDialog)};
const ResourceRegistration kRegistration(kResources);

}  // namespace

CScriptEditor::CScriptEditor() : CPropertyPage(kTemplate) {}
