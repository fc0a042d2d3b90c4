// A DCC SEND offer: "SEND file ip port [size]", the file name quoted when it holds blanks.
#pragma once

#include "irc/CTCPText.h"
#include "irc/imCTCPMessage.h"
#include "base/Int64.h"

class C_imDCCOffer : public C_imCTCPMessage {
public:
    static constexpr int Type = 0x50201;

    explicit C_imDCCOffer(CIRCMessage&& base);

    // A new object of this kind (or a more specific one) that takes over the
    // parsed fields of base, or null with base untouched.
    static CIRCMessage* Classify(CIRCMessage& base, const CTCPView& ctcp);

    void SetScriptVariables() override;

    CString m_ip;
    WORD m_port = 0;  // 0: a passive offer
    CString m_filename;
    // 0 when the port is 0: a passive offer.
    // -1 when the offer gives no size, or one that is no number or does not fit in 63 bits.
    LONGLONG m_size = -1;
};
