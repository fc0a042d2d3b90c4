/*
 * Sorts a PRIVMSG whose text starts with 0x01 into actions, other CTCP requests and DCC offers.
 * The text is split once, in the constructor, and the recognisers then work on the object that
 * holds type and arguments. The first one to return an object ends the search.
 */
#include "core/imCTCPMessage.h"

#include "core/CTCPText.h"
#include "core/MessageExport.h"
#include "core/imChannelCTCP.h"
#include "core/imChannelMe.h"
#include "core/imDCCAccept.h"
#include "core/imDCCChat.h"
#include "core/imDCCOffer.h"
#include "core/imDCCResume.h"
#include "core/imPrivateCTCP.h"
#include "core/imPrivateMe.h"

#include <utility>

C_imCTCPMessage::C_imCTCPMessage(C_imPRIVMSG&& parent) : C_imPRIVMSG(std::move(parent))
{
    m_type = Type;
    SplitCTCP(m_text, m_ctcpType, m_ctcpArgs);
}

CIRCMessage* C_imCTCPMessage::Classify(C_imPRIVMSG& parent)
{
    if (parent.m_text.IsEmpty() || parent.m_text.c_str()[0] != '\x01')
        return nullptr;
    // From here parent has been moved from, so each exit must either return a new object or move
    // self back.
    C_imCTCPMessage self(std::move(parent));
    using Recogniser = CIRCMessage* (*)(C_imCTCPMessage&);
    static const Recogniser kinds[] = {
        C_imPrivateMe::Classify, C_imChannelMe::Classify, C_imPrivateCTCP::Classify, C_imChannelCTCP::Classify,
        C_imDCCOffer::Classify, C_imDCCChat::Classify, C_imDCCResume::Classify, C_imDCCAccept::Classify,
    };
    for (Recogniser classify : kinds) {
        if (CIRCMessage* m = classify(self))
            return m;
    }
    // A DCC request that is none of the offers above (another subcommand, or
    // one that does not parse) is still a private CTCP request.
    if (IsPrivateCTCPTarget(self.m_params[0]))
        return new C_imPrivateCTCP(std::move(self));
    parent = std::move(self);
    return nullptr;
}

void C_imCTCPMessage::SetScriptVariables()
{
    ExportString("sSysText", m_ctcpArgs);
    ExportString("sSysType", m_ctcpType);
    C_imPRIVMSG::SetScriptVariables();
}

void C_imCTCPMessage::GetScriptVariables()
{
    // A script can change the arguments through this, while the type is not read back.
    ImportText(m_ctcpArgs);
}
