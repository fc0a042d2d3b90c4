/*
 * Takes notices whose sender holds "@" and tries the normal notice, then the CTCP reply. The two
 * split on a leading 0x01, so no notice fits both.
 */
#include "core/imNotice.h"

#include "core/MessageExport.h"
#include "core/imCTCPReply.h"
#include "core/imNormalNotice.h"

#include <utility>

C_imNotice::C_imNotice(CIRCMessage&& parent) : CIRCMessage(std::move(parent))
{
    m_type = Type;
    m_address.Parse(m_sender);
}

CIRCMessage* C_imNotice::Classify(CIRCMessage& parent)
{
    if (parent.m_command != "NOTICE" || parent.m_sender.Find('@') < 0)
        return nullptr;
    C_imNotice self(std::move(parent));
    if (CIRCMessage* m = C_imNormalNotice::Classify(self))
        return m;
    if (CIRCMessage* m = C_imCTCPReply::Classify(self))
        return m;
    // Reached for a normal notice with an unusable target, since a reply is accepted whatever its
    // target.
    parent = std::move(self);
    return nullptr;
}

void C_imNotice::SetScriptVariables()
{
    ExportSender(m_address);
    CIRCMessage::SetScriptVariables();
}
