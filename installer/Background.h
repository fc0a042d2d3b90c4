// The setup window's background: the "Screen" resource of type "PlumBitmap", an 8-bit bitmap
// file image, uncompressed or in the run-length code (compression 99), drawn top down.
#pragma once

#include "base/Types.h"

#include <cstdint>
#include <vector>

class CDC;

class Background {
public:
    static constexpr int kMaxSide = 4096;

    // False when the resource is missing or damaged (nothing is read outside it).
    bool LoadBackground(const char* name);
    // The same from the bytes of a bitmap file image.
    bool Load(const uint8_t* data, std::size_t size);
    void PaintBackground(CDC* dc, int x, int y) const;

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // Top-down rows of the width rounded up to 4 bytes.
    const std::vector<uint8_t>& Pixels() const { return m_pixels; }

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<uint8_t> m_pixels;
    std::vector<uint8_t> m_info;  // header and 256 colours, as drawing wants them
};
