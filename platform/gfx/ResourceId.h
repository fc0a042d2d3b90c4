// Resources named by number: a small integer carried in a name pointer. Spelled exactly as the
// resource header spells them, so that both may be included.
#pragma once

#include "base/Types.h"

#define MAKEINTRESOURCE(id) (reinterpret_cast<LPTSTR>(static_cast<uintptr_t>(static_cast<WORD>(id))))
#define IS_INTRESOURCE(name) ((reinterpret_cast<uintptr_t>(name) >> 16) == 0)
