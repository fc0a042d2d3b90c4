/*
 * Takes notices that are not CTCP replies, splits them by private or channel target, and exchanges
 * their text with scripts.
 */
#include "irc/imNormalNotice.h"

#include "irc/MessageExport.h"
#include "irc/imChannelNotice.h"
#include "irc/imPrivateNotice.h"

#include <utility>

C_imNormalNotice::C_imNormalNotice(CIRCMessage&& base) : C_imNotice(std::move(base))
{
    m_type = Type;
    m_noticeText = m_text;
}

CIRCMessage* C_imNormalNotice::Classify(CIRCMessage& base)
{
    // Null here lets C_imNotice try C_imCTCPReply next; an empty text counts as normal.
    if (!base.m_text.IsEmpty() && base.m_text.c_str()[0] == '\x01')
        return nullptr;
    if (CIRCMessage* m = C_imPrivateNotice::Classify(base))
        return m;
    if (CIRCMessage* m = C_imChannelNotice::Classify(base))
        return m;
    return nullptr;
}

void C_imNormalNotice::SetScriptVariables()
{
    ExportString("sSysText", m_noticeText);
    C_imNotice::SetScriptVariables();
}

void C_imNormalNotice::GetScriptVariables()
{
    // Only this copy is handed over, not m_text.
    ImportText(m_noticeText);
}
