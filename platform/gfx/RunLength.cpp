/*
 * Expands the stream one literal or run at a time, checking the room before each step; input left
 * over once the output is full is ignored.
 */
#include "gfx/RunLength.h"

#include <cstring>

bool DecodeRunLength(const uint8_t* in, std::size_t inSize, uint8_t* out, std::size_t total, bool zeroIsOne)
{
    std::size_t p = 0, i = 0;
    while (p < total) {
        if (i >= inSize)
            return false;
        const uint8_t b = in[i++];
        if (b != 0xFF) {
            out[p++] = b;
            continue;
        }
        if (inSize - i < 2)
            return false;
        const std::size_t count = in[i] == 0 && zeroIsOne ? 1 : in[i];
        const uint8_t value = in[i + 1];
        i += 2;
        // p never exceeds total, so the subtraction cannot wrap.
        if (count > total - p)
            return false;
        std::memset(out + p, value, count);
        p += count;
    }
    return true;
}
