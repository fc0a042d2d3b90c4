/*
 * Recognises a DCC RESUME request to the user and stores its file name, port and position.
 * ParseResume fills locals first, so a failed parse creates no object and leaves base untouched.
 */
#include "irc/imDCCResume.h"

#include "irc/CTCPText.h"
#include "irc/DCCArguments.h"
#include "irc/MessageExport.h"

#include <climits>
#include <utility>

C_imDCCResume::C_imDCCResume(CIRCMessage&& base) : C_imCTCPMessage(std::move(base))
{
    m_type = Type;
}

CIRCMessage* C_imDCCResume::Classify(CIRCMessage& base, const CTCPView& ctcp)
{
    if (!IsPrivateCTCPTarget(base.m_params[0]) || !EqualsWordNoCase(ctcp.type, "DCC"))
        return nullptr;
    CString filename;
    WORD port = 0;
    LONGLONG position = 0;
    if (!ParseResume(CString(ctcp.args), "RESUME", filename, port, position))
        return nullptr;
    C_imDCCResume* m = new C_imDCCResume(std::move(base));
    m->m_filename = filename;
    m->m_port = port;
    m->m_position = position;
    return m;
}

void C_imDCCResume::SetScriptVariables()
{
    ExportInteger("iSysDCCPort", m_port);
    ExportString("sSysDCCFilename", m_filename);
    // The script value is capped at INT_MAX: 3000000000 shows as 2147483647, while m_position
    // keeps the full number.
    ExportInteger("iSysDCCPosition", m_position > INT_MAX ? INT_MAX : static_cast<int>(m_position));
    C_imCTCPMessage::SetScriptVariables();
}
