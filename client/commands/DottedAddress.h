// The numbers of a dotted IPv4 address and of a port as the dns, Telnet and Server commands read them.
#pragma once

#include "base/String.h"

#include <cstdint>

// Reads up to four decimal numbers separated by "." into an address in host order (the first
// number highest); missing numbers count as 0. The count of numbers found.
int ReadDottedAddress(const CString& text, uint32_t& address);
// A port typed after a host: its leading digits, the default when there are none, -1 when the
// number is no port (above 65535).
int ReadPortText(const CString& text, int defaultPort);
// Whether the text holds a letter, which makes it a name to resolve.
bool HoldsLetter(const CString& text);
