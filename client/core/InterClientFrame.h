// The frames of the inter-client protocol between two clients of this kind:
// a 16-bit little-endian length L (4 to 8192) of what follows, a four-letter
// type ("DCCc", "UInf"), then strings each ended by a zero byte, the last
// one's zero being the frame's last byte.
#pragma once

#include "base/String.h"

#include <string>
#include <string_view>
#include <vector>

namespace InterClientFrame {

constexpr int MinLength = 4;
constexpr int MaxLength = 8192;

// The whole frame; empty when the fields do not fit in MaxLength.
std::string Make(std::string_view type, const std::vector<CString>& fields);

// The body split into exactly count strings; FALSE when it does not split so
// (a string runs past the end, or bytes follow the last one).
BOOL Split(std::string_view body, int count, std::vector<CString>& fields);

}  // namespace InterClientFrame
