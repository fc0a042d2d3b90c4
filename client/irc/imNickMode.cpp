/*
 * Makes a user mode event and exports its flags and their parameters.
 */
#include "irc/imNickMode.h"

#include "irc/MessageExport.h"
#include "irc/ModeParams.h"

#include <utility>

C_imNickMode::C_imNickMode(CIRCMessage&& base) : C_imGlobalEvent(std::move(base))
{
    m_type = Type;
    // "MODE bob :+i" carries the flags as text.
    m_flags = m_params[1].IsEmpty() ? m_text : m_params[1];
    CopyModeParams(m_params, m_modeParams);
}

CIRCMessage* C_imNickMode::Classify(CIRCMessage& base)
{
    // This is the reverse of the target test in C_imChannelMode, so a MODE line fits just one.
    if (base.m_command != "MODE" || IsChannelChar(base.m_params[0].c_str()[0]))
        return nullptr;
    return new C_imNickMode(std::move(base));
}

void C_imNickMode::SetScriptVariables()
{
    ExportString("sSysFlags", m_flags);
    ExportParams(m_modeParams);
    C_imGlobalEvent::SetScriptVariables();
}
