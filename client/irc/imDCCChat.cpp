/*
 * Recognises a DCC CHAT offer to the user and extracts its address and port. The arguments are
 * parsed before base is moved from, so a malformed offer returns null with base intact.
 */
#include "irc/imDCCChat.h"

#include "irc/CTCPText.h"
#include "irc/DCCArguments.h"
#include "irc/MessageExport.h"

#include <algorithm>
#include <utility>

C_imDCCChat::C_imDCCChat(CIRCMessage&& base) : C_imCTCPMessage(std::move(base))
{
    m_type = Type;
}

CIRCMessage* C_imDCCChat::Classify(CIRCMessage& base, const CTCPView& ctcp)
{
    if (!IsPrivateCTCPTarget(base.m_params[0]) || !EqualsWordNoCase(ctcp.type, "DCC") ||
        !EqualsWordNoCase(ctcp.args.substr(0, 4), "CHAT"))
        return nullptr;
    // Skips "CHAT " to leave, say, "chat 16909060 5000". With bare "CHAT" the start is min(5, 4) =
    // 4, because substr throws when it starts past the end.
    CString rest = CString(ctcp.args.substr(std::min<std::size_t>(5, ctcp.args.size())));
    CString protocol, ip, port;
    if (!TakeWord(rest, protocol) || protocol.CompareNoCase("CHAT") != 0)
        return nullptr;
    if (!TakeWord(rest, ip))
        return nullptr;
    // The port may be the last word, with nothing after it to split on.
    if (!TakeWord(rest, port))
        port = rest;
    // Port 0 is a passive offer, which the DCC control tells the user it does not take.
    WORD portNumber = 0;
    if (port != "0" && !ParseDCCPort(port, portNumber))
        return nullptr;
    C_imDCCChat* chat = new C_imDCCChat(std::move(base));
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
