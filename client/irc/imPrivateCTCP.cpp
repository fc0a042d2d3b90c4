/*
 * Recognises a CTCP request to the user that is neither an action nor DCC.
 */
#include "irc/imPrivateCTCP.h"

#include "irc/CTCPText.h"

#include <utility>

C_imPrivateCTCP::C_imPrivateCTCP(CIRCMessage&& base) : C_imCTCPMessage(std::move(base))
{
    m_type = Type;
}

CIRCMessage* C_imPrivateCTCP::Classify(CIRCMessage& base, const CTCPView& ctcp)
{
    // "DCC" is refused even when its arguments are malformed.
    if (!IsPrivateCTCPTarget(base.m_params[0]) || ctcp.type == "ACTION" || ctcp.type == "DCC")
        return nullptr;
    return new C_imPrivateCTCP(std::move(base));
}
