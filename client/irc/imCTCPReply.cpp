/*
 * Turns a notice whose text starts with 0x01 into a CTCP reply, splitting that text into the type
 * and arguments that are exported to scripts.
 */
#include "irc/imCTCPReply.h"

#include "irc/CTCPText.h"
#include "irc/MessageExport.h"

#include <utility>

C_imCTCPReply::C_imCTCPReply(CIRCMessage&& base) : C_imNotice(std::move(base))
{
    m_type = Type;
    SplitCTCP(m_text, m_ctcpType, m_ctcpArgs);
}

CIRCMessage* C_imCTCPReply::Classify(CIRCMessage& base)
{
    if (base.m_text.IsEmpty() || base.m_text.c_str()[0] != '\x01')
        return nullptr;
    return new C_imCTCPReply(std::move(base));
}

void C_imCTCPReply::SetScriptVariables()
{
    ExportString("sSysText", m_ctcpArgs);
    ExportString("sSysType", m_ctcpType);
    C_imNotice::SetScriptVariables();
}
