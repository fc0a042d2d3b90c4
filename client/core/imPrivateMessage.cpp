/*
 * Retypes a normal message by moving it, unless the target is empty or starts with a channel
 * character or '@'.
 */
#include "core/imPrivateMessage.h"

#include <utility>

C_imPrivateMessage::C_imPrivateMessage(C_imNormalPM&& parent) : C_imNormalPM(std::move(parent))
{
    m_type = Type;
}

CIRCMessage* C_imPrivateMessage::Classify(C_imNormalPM& parent)
{
    const CString& target = parent.m_params[0];
    if (target.IsEmpty() || IsChannelChar(target.c_str()[0]) || target.c_str()[0] == '@')
        return nullptr;
    return new C_imPrivateMessage(std::move(parent));
}
