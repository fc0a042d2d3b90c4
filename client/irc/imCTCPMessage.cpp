/*
 * Recognises CTCP requests among private messages and picks the most specific kind for them.
 * Classify offers the message to each recogniser in turn, and the constructor splits the text into
 * the type and arguments that scripts see and filters compare.
 */
#include "irc/imCTCPMessage.h"

#include "irc/CTCPText.h"
#include "irc/MessageExport.h"
#include "irc/imChannelCTCP.h"
#include "irc/imChannelMe.h"
#include "irc/imDCCAccept.h"
#include "irc/imDCCChat.h"
#include "irc/imDCCOffer.h"
#include "irc/imDCCResume.h"
#include "irc/imPrivateCTCP.h"
#include "irc/imPrivateMe.h"

#include <utility>

C_imCTCPMessage::C_imCTCPMessage(CIRCMessage&& base) : C_imPRIVMSG(std::move(base))
{
    m_type = Type;
    // The fields have already moved out of base, so the split reads this object's own m_text.
    SplitCTCP(m_text, m_ctcpType, m_ctcpArgs);
}

CIRCMessage* C_imCTCPMessage::Classify(CIRCMessage& base)
{
    if (base.m_text.IsEmpty() || base.m_text.c_str()[0] != '\x01')
        return nullptr;
    const CTCPView ctcp = ViewCTCP(base.m_text);
    using Recogniser = CIRCMessage* (*)(CIRCMessage&, const CTCPView&);
    static const Recogniser kinds[] = {
        C_imPrivateMe::Classify, C_imChannelMe::Classify, C_imPrivateCTCP::Classify, C_imChannelCTCP::Classify,
        C_imDCCOffer::Classify, C_imDCCChat::Classify, C_imDCCResume::Classify, C_imDCCAccept::Classify,
    };
    for (Recogniser classify : kinds) {
        // A null result leaves base untouched, so the next recogniser can still try it; the first
        // object returned wins.
        if (CIRCMessage* m = classify(base, ctcp))
            return m;
    }
    // A DCC request that is none of the offers above (another subcommand, or
    // one that does not parse) is still a private CTCP request.
    if (IsPrivateCTCPTarget(base.m_params[0]))
        return new C_imPrivateCTCP(std::move(base));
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
    // Only the arguments come back from the script; m_text and the type keep their values.
    ImportText(m_ctcpArgs);
}
