/*
 * Makes a channel mode event holding the flags and their parameters, both exported to scripts.
 */
#include "irc/imChannelMode.h"

#include "irc/MessageExport.h"
#include "irc/ModeParams.h"

#include <utility>

C_imChannelMode::C_imChannelMode(CIRCMessage&& base) : C_imChannelEvent(std::move(base))
{
    m_type = Type;
    m_flags = m_params[1];
    CopyModeParams(m_params, m_modeParams);
}

CIRCMessage* C_imChannelMode::Classify(CIRCMessage& base)
{
    // User modes also arrive as MODE, so the target's first character decides; null leaves them to
    // C_imNickMode.
    if (base.m_command != "MODE" || !IsChannelChar(base.m_params[0].c_str()[0]))
        return nullptr;
    return new C_imChannelMode(std::move(base));
}

void C_imChannelMode::SetScriptVariables()
{
    ExportString("sSysFlags", m_flags);
    ExportParams(m_modeParams);
    C_imChannelEvent::SetScriptVariables();
}
