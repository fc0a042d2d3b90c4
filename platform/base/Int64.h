// 64-bit integer names of the framework API: file sizes, positions and the tick count.
#pragma once

#include <cstdint>

typedef uint64_t ULONGLONG;
typedef int64_t LONGLONG;
