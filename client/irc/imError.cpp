/*
 * Wraps an error text in a message and exports it to scripts.
 */
#include "irc/imError.h"

#include "irc/MessageExport.h"

C_imError::C_imError(const CString& text) : m_errorText(text)
{
    m_type = Type;
}

void C_imError::SetScriptVariables()
{
    ExportString("sSysText", m_errorText);
    CIRCMessage::SetScriptVariables();
}
