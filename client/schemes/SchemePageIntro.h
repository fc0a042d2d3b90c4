// CSchemePageIntro: the scheme editor's first page: what the other pages are
// for and how their corner boxes place things.
#pragma once

#include "ui/PropertyPage.h"

class CSchemePageIntro : public CPropertyPage {
public:
    CSchemePageIntro();
};
