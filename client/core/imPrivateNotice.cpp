/*
 * Retypes a normal notice by moving it, judging only the first character of its target.
 */
#include "core/imPrivateNotice.h"

#include <utility>

C_imPrivateNotice::C_imPrivateNotice(C_imNormalNotice&& parent) : C_imNormalNotice(std::move(parent))
{
    m_type = Type;
}

CIRCMessage* C_imPrivateNotice::Classify(C_imNormalNotice& parent)
{
    // Reads the terminator when the target is empty.
    const char first = parent.m_params[0].c_str()[0];
    if (IsChannelChar(first) || first == '@')
        return nullptr;
    return new C_imPrivateNotice(std::move(parent));
}
