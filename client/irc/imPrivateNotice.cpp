/*
 * Turns a parsed notice into the private kind unless its first parameter begins with a channel
 * character or "@".
 */
#include "irc/imPrivateNotice.h"

#include <utility>

C_imPrivateNotice::C_imPrivateNotice(CIRCMessage&& base) : C_imNormalNotice(std::move(base))
{
    m_type = Type;
}

CIRCMessage* C_imPrivateNotice::Classify(CIRCMessage& base)
{
    const char first = base.m_params[0].c_str()[0];
    if (IsChannelChar(first) || first == '@')
        return nullptr;
    return new C_imPrivateNotice(std::move(base));
}
