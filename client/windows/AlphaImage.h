// AlphaImage: 4 bytes per pixel (alpha, blue, green, red), rows top down and packed; scheme
// pictures and glyph runs are blended onto RGB images through it.
#pragma once

#include "base/Types.h"

#include <vector>

class RgbImage;

class AlphaImage {
public:
    // Negative sizes make an empty image; every byte starts at 0.
    AlphaImage(int width, int height);

    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    BYTE* GetBits() { return m_pixels.data(); }
    const BYTE* GetBits() const { return m_pixels.data(); }

    // Reads a raw picture of this image's size: rows top down, pixels red, green, blue,
    // transparency (0 opaque). 1 on success; 0 when the file cannot be opened or is short, and
    // the image is then unchanged.
    int LoadRaw(LPCTSTR fileName);

    // Blends an area onto an image, cut to both: d := (a s + (256 - a) d) / 256.
    void DrawOnto(RgbImage& image, int x, int y, int sx, int sy, int width, int height) const;
    // The same with alpha as transparency: d := (a d + (256 - a) s) / 256.
    void DrawOntoInverse(RgbImage& image, int x, int y, int sx, int sy, int width, int height) const;
    // A new image of that size, each byte the area-weighted mean of the source pixels that the
    // target pixel covers, truncated. Sizes below 1 give an empty image.
    AlphaImage Scale(int width, int height) const;

private:
    template <bool Inverse>
    void Blend(RgbImage& image, int x, int y, int sx, int sy, int width, int height) const;

    int m_width;
    int m_height;
    std::vector<BYTE> m_pixels;
};
