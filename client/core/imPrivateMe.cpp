/*
 * Claims a CTCP message whose word is ACTION, once its target passes as private, by moving it into
 * a new object.
 */
#include "core/imPrivateMe.h"

#include "core/CTCPText.h"

#include <utility>

C_imPrivateMe::C_imPrivateMe(C_imCTCPMessage&& parent) : C_imCTCPMessage(std::move(parent))
{
    m_type = Type;
}

CIRCMessage* C_imPrivateMe::Classify(C_imCTCPMessage& parent)
{
    if (!IsPrivateCTCPTarget(parent.m_params[0]) || parent.m_ctcpType != "ACTION")
        return nullptr;
    return new C_imPrivateMe(std::move(parent));
}
