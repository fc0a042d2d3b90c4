// CScriptAliases: the scripting window's page for aliases: command words that stand for a command line.
#pragma once

#include "ui/PropertyPage.h"

class CScriptAliases : public CPropertyPage {
public:
    CScriptAliases();
};
