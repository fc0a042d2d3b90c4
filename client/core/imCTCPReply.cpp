/*
 * Makes a CTCP reply out of a notice whose text starts with 0x01. The target is not looked at, so
 * such a notice is taken whether it went to a channel or a user.
 */
#include "core/imCTCPReply.h"

#include "core/CTCPText.h"
#include "core/MessageExport.h"

#include <utility>

C_imCTCPReply::C_imCTCPReply(C_imNotice&& parent) : C_imNotice(std::move(parent))
{
    m_type = Type;
    SplitCTCP(m_text, m_ctcpType, m_ctcpArgs);
}

CIRCMessage* C_imCTCPReply::Classify(C_imNotice& parent)
{
    if (parent.m_text.IsEmpty() || parent.m_text.c_str()[0] != '\x01')
        return nullptr;
    return new C_imCTCPReply(std::move(parent));
}

void C_imCTCPReply::SetScriptVariables()
{
    ExportString("sSysText", m_ctcpArgs);
    ExportString("sSysType", m_ctcpType);
    C_imNotice::SetScriptVariables();
}
