/*
 * Turns a base and two 256th factors into one coordinate, using 64-bit sums so that large products
 * cannot overflow.
 */
#include "schemes/SchemePlacement.h"

#include <algorithm>
#include <climits>
#include <cstdint>

int CSchemePlacement::Coordinate(int base, int perWidth, int perHeight, int width, int height)
{
    // Base 10, perWidth 128, perHeight 0 and width 801 give 10 + (102528 >> 8) = 410.
    const int64_t v = int64_t(base) + ((int64_t(width) * perWidth) >> 8) + ((int64_t(height) * perHeight) >> 8);
    return int(std::clamp<int64_t>(v, INT_MIN, INT_MAX));
}

void CSchemePlacement::Get(int values[6]) const
{
    std::copy(m_v, m_v + 6, values);
}

void CSchemePlacement::Set(const int values[6])
{
    std::copy(values, values + 6, m_v);
}
