// CPrefsNicknames: the preferences window's "Nicks" page. Nickname registration comes with the
// services dialogs; until then the page says so.
#pragma once

#include "ui/PropertyPage.h"

class CPrefsNicknames : public CPropertyPage {
public:
    CPrefsNicknames();
};
