/*
 * Claims NOTICE lines whose sender holds no "@" and keeps their text for scripts; both tests run
 * before the fields of base are moved away.
 */
#include "irc/imServerNotice.h"

#include "irc/MessageExport.h"

#include <utility>

C_imServerNotice::C_imServerNotice(CIRCMessage&& base) : CIRCMessage(std::move(base))
{
    m_type = Type;
    m_noticeText = m_text;
}

CIRCMessage* C_imServerNotice::Classify(CIRCMessage& base)
{
    if (base.m_command != "NOTICE" || base.m_sender.Find('@') >= 0)
        return nullptr;
    return new C_imServerNotice(std::move(base));
}

void C_imServerNotice::SetScriptVariables()
{
    ExportString("sSysText", m_noticeText);
    CIRCMessage::SetScriptVariables();
}
