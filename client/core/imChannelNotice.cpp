/*
 * Takes normal notices whose first parameter is a channel target and exports that target ahead of
 * the inherited variables.
 */
#include "core/imChannelNotice.h"

#include "core/MessageExport.h"

#include <utility>

C_imChannelNotice::C_imChannelNotice(C_imNormalNotice&& parent) : C_imNormalNotice(std::move(parent))
{
    m_type = Type;
    // Nothing is stripped: a notice to "@#chan" has m_channel "@#chan", not "#chan".
    m_channel = m_params[0];
}

CIRCMessage* C_imChannelNotice::Classify(C_imNormalNotice& parent)
{
    if (!IsChannelTarget(parent.m_params[0]))
        return nullptr;
    return new C_imChannelNotice(std::move(parent));
}

void C_imChannelNotice::SetScriptVariables()
{
    ExportString("sSysChannel", m_channel);
    C_imNormalNotice::SetScriptVariables();
}
