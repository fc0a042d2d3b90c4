/*
 * Wraps a plain text as an error message and exports it to scripts as sSysText.
 */
#include "core/imError.h"

#include "core/MessageExport.h"

C_imError::C_imError(const CString& text) : m_errorText(text)
{
    m_type = Type;
}

void C_imError::SetScriptVariables()
{
    ExportString("sSysText", m_errorText);
    CIRCMessage::SetScriptVariables();
}
