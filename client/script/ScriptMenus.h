// CScriptMenus: the scripting window's page for the user popup menus and their items.
#pragma once

#include "ui/PropertyPage.h"

class CScriptMenus : public CPropertyPage {
public:
    CScriptMenus();
};
