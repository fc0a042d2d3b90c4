/*
 * Recognises a normal message whose target is not a channel.
 */
#include "irc/imPrivateMessage.h"

#include <utility>

C_imPrivateMessage::C_imPrivateMessage(CIRCMessage&& base) : C_imNormalPM(std::move(base))
{
    m_type = Type;
}

CIRCMessage* C_imPrivateMessage::Classify(CIRCMessage& base)
{
    const CString& target = base.m_params[0];
    // A leading "@" means a channel's operators, which C_imChannelMessage handles.
    if (target.IsEmpty() || IsChannelChar(target.c_str()[0]) || target.c_str()[0] == '@')
        return nullptr;
    return new C_imPrivateMessage(std::move(base));
}
