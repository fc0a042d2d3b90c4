/*
 * Picks out notices whose sender holds no '@' and exports their text to scripts as sSysText.
 */
#include "core/imServerNotice.h"

#include "core/MessageExport.h"

#include <utility>

C_imServerNotice::C_imServerNotice(CIRCMessage&& parent) : CIRCMessage(std::move(parent))
{
    m_type = Type;
    m_noticeText = m_text;
}

CIRCMessage* C_imServerNotice::Classify(CIRCMessage& parent)
{
    // Find gives the index, so >= 0 also catches an '@' in first place.
    if (parent.m_command != "NOTICE" || parent.m_sender.Find('@') >= 0)
        return nullptr;
    return new C_imServerNotice(std::move(parent));
}

void C_imServerNotice::SetScriptVariables()
{
    ExportString("sSysText", m_noticeText);
    CIRCMessage::SetScriptVariables();
}
