#include "irc/imDCCOffer.h"

#include "irc/CTCPText.h"
#include "irc/DCCArguments.h"
#include "irc/MessageExport.h"

#include <algorithm>
#include <climits>
#include <utility>

C_imDCCOffer::C_imDCCOffer(CIRCMessage&& base) : C_imCTCPMessage(std::move(base))
{
    m_type = Type;
}

CIRCMessage* C_imDCCOffer::Classify(CIRCMessage& base, const CTCPView& ctcp)
{
    if (!IsPrivateCTCPTarget(base.m_params[0]) || !EqualsWordNoCase(ctcp.type, "DCC") ||
        !EqualsWordNoCase(ctcp.args.substr(0, 4), "SEND"))
        return nullptr;
    CString rest = CString(ctcp.args.substr(std::min<std::size_t>(5, ctcp.args.size())));
    CString filename, ip, port;
    if (rest[0] == '"') {
        const int close = rest.Find("\" ", 1);
        if (close < 0)
            return nullptr;
        filename = rest.Mid(1, close - 1);
        rest = rest.Mid(close + 2);
    } else if (!TakeWord(rest, filename)) {
        return nullptr;
    }
    if (!TakeWord(rest, ip))
        return nullptr;
    if (!TakeWord(rest, port)) {
        port = rest;
        rest.Empty();
    }
    // Port 0 asks the receiver to listen (a passive offer): the DCC control tells the user that
    // it takes no such offers.
    WORD portNumber = 0;
    if (port != "0" && !ParseDCCPort(port, portNumber))
        return nullptr;
    // The size is the next word, digits only; anything else is told apart from an empty file.
    CString sizeText;
    if (!TakeWord(rest, sizeText))
        sizeText = rest;
    LONGLONG size = -1;
    if (sizeText.IsEmpty() || sizeText.SpanIncluding("0123456789") != sizeText || !ParseDCCNumber(sizeText, size))
        size = -1;
    C_imDCCOffer* offer = new C_imDCCOffer(std::move(base));
    offer->m_ip = ip;
    offer->m_port = portNumber;
    offer->m_filename = filename;
    offer->m_size = size;
    return offer;
}

void C_imDCCOffer::SetScriptVariables()
{
    ExportString("sSysDCCIP", m_ip);
    ExportInteger("iSysDCCPort", m_port);
    ExportString("sSysDCCFilename", m_filename);
    // Scripts hold 32-bit integers; larger files show as the largest they can, a missing size as 0.
    ExportInteger("iSysDCCFilesize", m_size > INT_MAX ? INT_MAX : m_size < 0 ? 0 : static_cast<int>(m_size));
    C_imCTCPMessage::SetScriptVariables();
}
