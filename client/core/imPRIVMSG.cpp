#include "core/imPRIVMSG.h"

#include "core/MessageExport.h"
#include "core/imCTCPMessage.h"
#include "core/imNormalPM.h"

#include <utility>

C_imPRIVMSG::C_imPRIVMSG(CIRCMessage&& parent) : CIRCMessage(std::move(parent))
{
    m_type = Type;
    m_address.Parse(m_sender);
}

CIRCMessage* C_imPRIVMSG::Classify(CIRCMessage& parent)
{
    if (parent.m_command != "PRIVMSG")
        return nullptr;
    C_imPRIVMSG self(std::move(parent));
    if (CIRCMessage* m = C_imNormalPM::Classify(self))
        return m;
    if (CIRCMessage* m = C_imCTCPMessage::Classify(self))
        return m;
    // No target that any kind takes (empty, or "@" without a channel): the
    // parsed fields go back for the remaining kinds.
    parent = std::move(self);
    return nullptr;
}

void C_imPRIVMSG::SetScriptVariables()
{
    ExportSender(m_address);
    CIRCMessage::SetScriptVariables();
}
