// CPrefsIntro: the preferences window's first page: what each of the other pages is for.
#pragma once

#include "ui/PropertyPage.h"

class CPrefsIntro : public CPropertyPage {
public:
    CPrefsIntro();
};
