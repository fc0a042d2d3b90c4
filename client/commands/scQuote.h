// /quote: sends a line to the server as it was typed, as /raw does.
#pragma once

#include "commands/scRaw.h"

class C_scQuote : public C_scRaw {
public:
    C_scQuote();
};
