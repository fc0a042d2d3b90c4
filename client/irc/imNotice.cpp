/*
 * Sorts users' notices into normal ones and CTCP replies, and exports the parsed sender for both.
 */
#include "irc/imNotice.h"

#include "irc/MessageExport.h"
#include "irc/imCTCPReply.h"
#include "irc/imNormalNotice.h"

#include <utility>

C_imNotice::C_imNotice(CIRCMessage&& base) : CIRCMessage(std::move(base))
{
    m_type = Type;
    m_address.Parse(m_sender);
}

CIRCMessage* C_imNotice::Classify(CIRCMessage& base)
{
    // A sender without "@" is no user, such as a server, and its notice is declined here.
    if (base.m_command != "NOTICE" || base.m_sender.Find('@') < 0)
        return nullptr;
    if (CIRCMessage* m = C_imNormalNotice::Classify(base))
        return m;
    if (CIRCMessage* m = C_imCTCPReply::Classify(base))
        return m;
    return nullptr;
}

void C_imNotice::SetScriptVariables()
{
    ExportSender(m_address);
    CIRCMessage::SetScriptVariables();
}
