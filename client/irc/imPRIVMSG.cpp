/*
 * Sorts PRIVMSG lines into normal messages and CTCP requests, and exports the parsed sender for
 * both.
 */
#include "irc/imPRIVMSG.h"

#include "irc/MessageExport.h"
#include "irc/imCTCPMessage.h"
#include "irc/imNormalPM.h"

#include <utility>

C_imPRIVMSG::C_imPRIVMSG(CIRCMessage&& base) : CIRCMessage(std::move(base))
{
    m_type = Type;
    m_address.Parse(m_sender);
}

CIRCMessage* C_imPRIVMSG::Classify(CIRCMessage& base)
{
    if (base.m_command != "PRIVMSG")
        return nullptr;
    // This refuses text that starts with 0x01, which leaves CTCP requests for the next test.
    if (CIRCMessage* m = C_imNormalPM::Classify(base))
        return m;
    if (CIRCMessage* m = C_imCTCPMessage::Classify(base))
        return m;
    return nullptr;
}

void C_imPRIVMSG::SetScriptVariables()
{
    ExportSender(m_address);
    CIRCMessage::SetScriptVariables();
}
