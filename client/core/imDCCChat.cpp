/*
 * Recognises a private DCC CHAT offer by taking its arguments apart word by word, and keeps ip and
 * port for scripts.
 */
#include "core/imDCCChat.h"

#include "core/CTCPText.h"
#include "core/DCCArguments.h"
#include "core/MessageExport.h"

#include <utility>

C_imDCCChat::C_imDCCChat(C_imCTCPMessage&& parent) : C_imCTCPMessage(std::move(parent))
{
    m_type = Type;
}

CIRCMessage* C_imDCCChat::Classify(C_imCTCPMessage& parent)
{
    if (!IsPrivateCTCPTarget(parent.m_params[0]) || parent.m_ctcpType.CompareNoCase("DCC") != 0 ||
        parent.m_ctcpArgs.Left(4).CompareNoCase("CHAT") != 0)
        return nullptr;
    // Skips "CHAT" and the space: "CHAT chat ip 5000" leaves "chat ip 5000".
    CString rest = parent.m_ctcpArgs.Mid(5);
    CString protocol, ip, port;
    if (!TakeWord(rest, protocol) || protocol.CompareNoCase("CHAT") != 0)
        return nullptr;
    if (!TakeWord(rest, ip))
        return nullptr;
    // The port is normally the last word, with nothing after it to end it, so what remains in rest
    // is used.
    if (!TakeWord(rest, port))
        port = rest;
    WORD portNumber = 0;
    if (!ParseDCCPort(port, portNumber))
        return nullptr;
    C_imDCCChat* chat = new C_imDCCChat(std::move(parent));
    chat->m_ip = ip;
    chat->m_port = portNumber;
    return chat;
}

void C_imDCCChat::SetScriptVariables()
{
    ExportString("sSysDCCIP", m_ip);
    ExportInteger("iSysDCCPort", m_port);
    C_imCTCPMessage::SetScriptVariables();
}
