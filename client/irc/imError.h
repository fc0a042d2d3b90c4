// An ERROR line of the server (made by the network control, never parsed).
#pragma once

#include "irc/IRCMessage.h"

class C_imError : public CIRCMessage {
public:
    static constexpr int Type = 0x8;

    explicit C_imError(const CString& text);

    void SetScriptVariables() override;

    CString m_errorText;
};
