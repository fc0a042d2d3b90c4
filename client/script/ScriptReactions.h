// CScriptReactions: the scripting window's page for the stored reactions to IRC events.
#pragma once

#include "ui/PropertyPage.h"

class CScriptReactions : public CPropertyPage {
public:
    CScriptReactions();
};
