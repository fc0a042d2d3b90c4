// MaskImage: one coverage byte (0-255) per pixel, rows top down and packed; glyphs are kept as
// masks and drawn in any colour.
#pragma once

#include "base/Types.h"

#include <vector>

class RgbImage;

class MaskImage {
public:
    MaskImage() = default;
    // Negative sizes make an empty mask; the coverage starts at 0.
    MaskImage(int width, int height);

    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    BYTE* GetBits() { return m_pixels.data(); }
    const BYTE* GetBits() const { return m_pixels.data(); }

    // Copies an area into another mask, cut to both masks.
    void Blit(MaskImage& destination, int x, int y, int sx, int sy, int width, int height) const;
    // Blends an area into an RGB image through the coverage m, cut to both images. Colours are
    // 0x00BBGGRR or -1 for none: foreground only d := (m fg + (256 - m) d) / 256; both
    // d := (m fg + (256 - m) bg) / 256; background only d := ((255 - m) bg + (m + 1) d) / 256.
    void DrawColoured(RgbImage& image, int x, int y, int sx, int sy, int width, int height, COLORREF foreground,
                      COLORREF background) const;

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<BYTE> m_pixels;
};
