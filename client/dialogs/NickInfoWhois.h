// CNickInfoWhois: the WHOIS page of the nick-information window. It asks the server about the
// nick and shows the answer (address, name, server, channels, idle and sign-on time, flags)
// until the end of the WHOIS; "Get this info" asks the nick's own server, which knows the idle
// time.
#pragma once

#include "base/String.h"
#include "ui/PropertyPage.h"

class CNickInfoWhois : public CPropertyPage {
public:
    static constexpr UINT kTemplate = 186;
    enum : int {
        kStatus = 1022, kAddress = 1192, kChannels = 1193, kSignedOn = 1194, kIdle = 1195, kServer = 1196,
        kOperator = 1197, kHelper = 1198, kGetInfo = 1199, kAdmin = 1200, kSa = 1201, kRegistered = 1202, kCsop = 1203,
    };

    explicit CNickInfoWhois(const CString& nick);
    ~CNickInfoWhois() override;

    // A sign-on time as the server sends it (seconds since 1970) as "Monday at 14:05" in local
    // time; empty for anything that is not such a number.
    static CString SignedOnText(const CString& seconds);
    // A full name without the marker "[IS....]" that Kestrin clients put before it.
    static CString WithoutMarker(const CString& name);

protected:
    BOOL OnInitDialog() override;
    LRESULT OnIrcNotify(WPARAM wParam, LPARAM lParam);
    void OnGetInfo();
    void OnDestroy();

    DECLARE_MESSAGE_MAP()

private:
    void Subscribe();
    void DropSubscriptions();
    void ReadControls();
    void WriteControls();

    CString m_address, m_channels, m_idle, m_server, m_signedOn, m_status;
    int m_helper = 0, m_operator = 0, m_admin = 0, m_csop = 0, m_registered = 0, m_sa = 0;
    CString m_nick;
};
