// CScriptModules: the scripting window's page for the installed modules and plug-ins.
#pragma once

#include "ui/PropertyPage.h"

class CScriptModules : public CPropertyPage {
public:
    CScriptModules();
};
