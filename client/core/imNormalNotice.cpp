/*
 * Takes notices without a leading 0x01, empty ones included, and offers them to the private and
 * then the channel kind. If neither wants the target, the caller gets the fields back.
 */
#include "core/imNormalNotice.h"

#include "core/MessageExport.h"
#include "core/imChannelNotice.h"
#include "core/imPrivateNotice.h"

#include <utility>

C_imNormalNotice::C_imNormalNotice(C_imNotice&& parent) : C_imNotice(std::move(parent))
{
    m_type = Type;
    // A copy for scripts: GetScriptVariables hands over this field and not m_text.
    m_noticeText = m_text;
}

CIRCMessage* C_imNormalNotice::Classify(C_imNotice& parent)
{
    if (!parent.m_text.IsEmpty() && parent.m_text.c_str()[0] == '\x01')
        return nullptr;
    C_imNormalNotice self(std::move(parent));
    if (CIRCMessage* m = C_imPrivateNotice::Classify(self))
        return m;
    if (CIRCMessage* m = C_imChannelNotice::Classify(self))
        return m;
    // "@" without a channel after it: nobody's notice.
    parent = std::move(self);
    return nullptr;
}

void C_imNormalNotice::SetScriptVariables()
{
    ExportString("sSysText", m_noticeText);
    C_imNotice::SetScriptVariables();
}

void C_imNormalNotice::GetScriptVariables()
{
    ImportText(m_noticeText);
}
