// The program's own run-length code for 8-bit pictures (compression 99 of a bitmap file
// image): a byte 0xFF is followed by a count c and a value v and stands for c copies of v (a
// count of 0 is no copy for the client's pictures and one copy for the installer's); every
// other byte stands for itself. Runs may cross rows.
#pragma once

#include <cstddef>
#include <cstdint>

// Decodes in[0, inSize) into exactly total bytes of out. False when the stream ends before out
// is full or a run would write past its end; nothing past out + total is ever written.
bool DecodeRunLength(const uint8_t* in, std::size_t inSize, uint8_t* out, std::size_t total, bool zeroIsOne);
