/*
 * Takes each PRIVMSG without a leading 0x01, even an empty one, and offers it to the private and
 * then the channel kind.
 */
#include "core/imNormalPM.h"

#include "core/MessageExport.h"
#include "core/imChannelMessage.h"
#include "core/imPrivateMessage.h"

#include <utility>

C_imNormalPM::C_imNormalPM(C_imPRIVMSG&& parent) : C_imPRIVMSG(std::move(parent))
{
    m_type = Type;
    m_messageText = m_text;
}

CIRCMessage* C_imNormalPM::Classify(C_imPRIVMSG& parent)
{
    if (!parent.m_text.IsEmpty() && parent.m_text.c_str()[0] == '\x01')
        return nullptr;
    C_imNormalPM self(std::move(parent));
    if (CIRCMessage* m = C_imPrivateMessage::Classify(self))
        return m;
    if (CIRCMessage* m = C_imChannelMessage::Classify(self))
        return m;
    // Neither kind took the target, so the fields go back for the caller to try other kinds.
    parent = std::move(self);
    return nullptr;
}

void C_imNormalPM::SetScriptVariables()
{
    ExportString("sSysText", m_messageText);
    C_imPRIVMSG::SetScriptVariables();
}

void C_imNormalPM::GetScriptVariables()
{
    ImportText(m_messageText);
}
