/*
 * Recognises a private DCC ACCEPT and keeps its file name, port and position for scripts.
 */
#include "core/imDCCAccept.h"

#include "core/CTCPText.h"
#include "core/DCCArguments.h"
#include "core/MessageExport.h"

#include <climits>
#include <utility>

C_imDCCAccept::C_imDCCAccept(C_imCTCPMessage&& parent) : C_imCTCPMessage(std::move(parent))
{
    m_type = Type;
}

CIRCMessage* C_imDCCAccept::Classify(C_imCTCPMessage& parent)
{
    if (!IsPrivateCTCPTarget(parent.m_params[0]) || parent.m_ctcpType.CompareNoCase("DCC") != 0)
        return nullptr;
    // Parsing goes into locals first, so that a failure returns null while parent still holds its
    // fields.
    CString filename;
    WORD port = 0;
    LONGLONG position = 0;
    if (!ParseResume(parent.m_ctcpArgs, "ACCEPT", filename, port, position))
        return nullptr;
    C_imDCCAccept* m = new C_imDCCAccept(std::move(parent));
    m->m_filename = filename;
    m->m_port = port;
    m->m_position = position;
    return m;
}

void C_imDCCAccept::SetScriptVariables()
{
    ExportInteger("iSysDCCPort", m_port);
    ExportString("sSysDCCFilename", m_filename);
    // Scripts get a 32-bit integer, so a position of 3000000000 is exported as 2147483647;
    // m_position keeps the full value.
    ExportInteger("iSysDCCPosition", m_position > INT_MAX ? INT_MAX : static_cast<int>(m_position));
    C_imCTCPMessage::SetScriptVariables();
}
