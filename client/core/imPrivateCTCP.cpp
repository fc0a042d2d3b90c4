/*
 * Claims a CTCP request by its target and CTCP word, leaving ACTION and DCC alone, and moves it
 * into a new object.
 */
#include "core/imPrivateCTCP.h"

#include "core/CTCPText.h"

#include <utility>

C_imPrivateCTCP::C_imPrivateCTCP(C_imCTCPMessage&& parent) : C_imCTCPMessage(std::move(parent))
{
    m_type = Type;
}

CIRCMessage* C_imPrivateCTCP::Classify(C_imCTCPMessage& parent)
{
    if (!IsPrivateCTCPTarget(parent.m_params[0]) || parent.m_ctcpType == "ACTION" || parent.m_ctcpType == "DCC")
        return nullptr;
    return new C_imPrivateCTCP(std::move(parent));
}
