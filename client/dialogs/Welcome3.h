// CWelcome3: the first-run wizard's region page. When the wizard ends, every server slot gets the
// network's server for the region chosen, with its port.
#pragma once

#include "ui/PropertyPage.h"

class CWelcome3 : public CPropertyPage {
public:
    static constexpr UINT kTemplate = 199;
    enum : int { kAmerica = 1222, kEurope = 1223 };
    // The local network serves both regions.
    static constexpr const char* kAmericanServer = "127.0.0.1";
    static constexpr const char* kEuropeanServer = "127.0.0.1";
    static constexpr unsigned kPort = 7000;

    CWelcome3();

    BOOL OnSetActive() override;

    int m_region = 1;  // 0 America, 1 Europe

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnDestroy();

    DECLARE_MESSAGE_MAP()
};
