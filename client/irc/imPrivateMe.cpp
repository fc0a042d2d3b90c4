/*
 * Recognises a CTCP ACTION whose target is the user; the script values are those of the CTCP
 * message, unchanged.
 */
#include "irc/imPrivateMe.h"

#include "irc/CTCPText.h"

#include <utility>

C_imPrivateMe::C_imPrivateMe(CIRCMessage&& base) : C_imCTCPMessage(std::move(base))
{
    m_type = Type;
}

CIRCMessage* C_imPrivateMe::Classify(CIRCMessage& base, const CTCPView& ctcp)
{
    if (!IsPrivateCTCPTarget(base.m_params[0]) || ctcp.type != "ACTION")
        return nullptr;
    return new C_imPrivateMe(std::move(base));
}
