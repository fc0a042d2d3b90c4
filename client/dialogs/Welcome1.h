// CWelcome1: the first page of the first-run wizard: a welcome. The wizard cannot be cancelled:
// its Cancel button reads "Close" from here on.
#pragma once

#include "ui/PropertyPage.h"

class CWelcome1 : public CPropertyPage {
public:
    static constexpr UINT kTemplate = 197;

    CWelcome1();

    BOOL OnSetActive() override;
};
