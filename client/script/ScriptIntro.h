// CScriptIntro: the scripting window's page for the welcome page: what each of the other pages is for.
#pragma once

#include "ui/PropertyPage.h"

class CScriptIntro : public CPropertyPage {
public:
    CScriptIntro();
};
