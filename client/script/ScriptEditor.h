// CScriptEditor: the scripting window's page for the functions of a module, their source and their compiling.
#pragma once

#include "ui/PropertyPage.h"

class CScriptEditor : public CPropertyPage {
public:
    CScriptEditor();
};
