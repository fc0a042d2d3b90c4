/*
 * Takes PRIVMSG lines that are not CTCP requests, splits them by private or channel target, and
 * exchanges their text with scripts.
 */
#include "irc/imNormalPM.h"

#include "irc/MessageExport.h"
#include "irc/imChannelMessage.h"
#include "irc/imPrivateMessage.h"

#include <utility>

C_imNormalPM::C_imNormalPM(CIRCMessage&& base) : C_imPRIVMSG(std::move(base))
{
    m_type = Type;
    m_messageText = m_text;
}

CIRCMessage* C_imNormalPM::Classify(CIRCMessage& base)
{
    // Null here lets C_imPRIVMSG try C_imCTCPMessage next; an empty text is normal.
    if (!base.m_text.IsEmpty() && base.m_text.c_str()[0] == '\x01')
        return nullptr;
    if (CIRCMessage* m = C_imPrivateMessage::Classify(base))
        return m;
    if (CIRCMessage* m = C_imChannelMessage::Classify(base))
        return m;
    return nullptr;
}

void C_imNormalPM::SetScriptVariables()
{
    ExportString("sSysText", m_messageText);
    C_imPRIVMSG::SetScriptVariables();
}

void C_imNormalPM::GetScriptVariables()
{
    // Only this copy is handed over, not m_text.
    ImportText(m_messageText);
}
