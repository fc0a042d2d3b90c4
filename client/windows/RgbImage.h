// RgbImage: a 24-bit off-screen image (blue, green, red per pixel, rows top down, each row
// padded to a multiple of 4 bytes) that panes, lists and schemes compose into before one copy
// to the screen.
#pragma once

#include "base/Types.h"
#include "gfx/GdiTypes.h"

#include <vector>

class CDC;

class RgbImage {
public:
    // Negative sizes make an empty image.
    RgbImage(int width, int height);
    RgbImage(const RgbImage&) = delete;
    RgbImage& operator=(const RgbImage&) = delete;
    ~RgbImage();

    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    int GetStride() const { return m_stride; }
    BYTE* GetBits() { return m_pixels.data(); }
    const BYTE* GetBits() const { return m_pixels.data(); }
    // The pixel at (x, y) as 0x00BBGGRR; the caller keeps inside the image.
    COLORREF GetPixel(int x, int y) const;

    // Copies the area (sx, sy, width, height) to the device with its corner at (x, y).
    void Draw(CDC* dc, int x, int y, int sx, int sy, int width, int height);
    // Copies an area into another image, cut to both images.
    void Blit(RgbImage& destination, int x, int y, int sx, int sy, int width, int height);
    // colour as 0x00BBGGRR; cut to the image.
    void Fill(int x, int y, int width, int height, COLORREF colour);
    // Every byte b, the row padding included, becomes 255 - b.
    void Invert();

    // Whether an area misses the image entirely, so that drawing it can be skipped.
    bool IsOutside(int x, int y, int width, int height) const;
    // The same for the corners (x1, y1) and (x2, y2), the second exclusive.
    bool IsClippedOut(int x1, int y1, int x2, int y2) const;

private:
    int m_width;
    int m_height;
    int m_stride;
    std::vector<BYTE> m_pixels;
    BITMAPINFO m_header;
};
