#include "irc/imServerNumeric.h"

#include "irc/MessageExport.h"

#include <utility>

namespace {

// The command's leading decimal number with an optional sign, read as atoi
// reads it; anything too long to be a reply number gives 0.
int LeadingNumber(const CString& text)
{
    const char* command = text.c_str();
    int i = 0;
    bool negative = false;
    if (command[0] == '+' || command[0] == '-') {
        negative = command[0] == '-';
        i = 1;
    }
    int value = 0;
    for (; command[i] >= '0' && command[i] <= '9'; ++i) {
        value = value * 10 + (command[i] - '0');
        if (value > 999)
            return 0;
    }
    return negative ? -value : value;
}

}  // namespace

C_imServerNumeric::C_imServerNumeric(CIRCMessage&& base) : CIRCMessage(std::move(base))
{
    m_type = Type;
    m_sendingServer = m_sender;
    m_replyText = m_text;
    // The reply's slots start empty: only the parameters there are need copying.
    for (int i = 0; i + 1 < MaxParams; ++i) {
        if (!m_params[i + 1].IsEmpty())
            m_replyParams[i] = m_params[i + 1];
    }
}

CIRCMessage* C_imServerNumeric::Classify(CIRCMessage& base)
{
    const int numeric = LeadingNumber(base.m_command);
    if (numeric < 1 || numeric > 999)
        return nullptr;
    C_imServerNumeric* m = new C_imServerNumeric(std::move(base));
    m->m_numeric = numeric;
    return m;
}

void C_imServerNumeric::SetScriptVariables()
{
    ExportInteger("iSysNumeric", m_numeric);
    ExportString("sSysText", m_replyText);
    ExportString("sSysSendingServer", m_sendingServer);
    ExportParams(m_replyParams);
    CIRCMessage::SetScriptVariables();
}
