/*
 * Takes the MODE events whose target does not start with a channel character, and exports flags
 * and parameters.
 */
#include "core/imNickMode.h"

#include "core/MessageExport.h"
#include "core/ModeParams.h"

#include <utility>

C_imNickMode::C_imNickMode(C_imGlobalEvent&& parent) : C_imGlobalEvent(std::move(parent))
{
    m_type = Type;
    // In "MODE nick :+i" the second parameter is empty, so the flags "+i" come from the text.
    m_flags = m_params[1].IsEmpty() ? m_text : m_params[1];
    CopyModeParams(m_params, m_modeParams);
}

CIRCMessage* C_imNickMode::Classify(C_imGlobalEvent& parent)
{
    if (parent.m_command != "MODE" || IsChannelChar(parent.m_params[0].c_str()[0]))
        return nullptr;
    return new C_imNickMode(std::move(parent));
}

void C_imNickMode::SetScriptVariables()
{
    ExportString("sSysFlags", m_flags);
    ExportParams(m_modeParams);
    C_imGlobalEvent::SetScriptVariables();
}
