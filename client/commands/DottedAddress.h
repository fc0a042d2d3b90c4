// The numbers of a dotted IPv4 address as the dns and Telnet commands read them.
#pragma once

#include "base/String.h"

#include <cstdint>

// Reads up to four decimal numbers separated by "." into an address in host order (the first
// number highest); missing numbers count as 0. The count of numbers found.
int ReadDottedAddress(const CString& text, uint32_t& address);
// Whether the text holds a letter, which makes it a name to resolve.
bool HoldsLetter(const CString& text);
