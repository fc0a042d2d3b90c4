// The peer addresses of DCC offers: an IPv4 address as one unsigned decimal number, the first
// part of the dotted form in its highest byte.
#pragma once

#include "base/String.h"

#include <cstdint>

// Decimal digits only, 1 to 4294967295; FALSE for anything else (0.0.0.0 is no peer).
bool ParseDCCAddress(const CString& text, uint32_t& address);

// "a.b.c.d" of an address number.
CString DottedAddress(uint32_t address);

// The number a DCC offer announces for the user's own address (the dotted text the server
// connection recorded); 0 when that text is no dotted address.
uint32_t OwnAddressNumber();
