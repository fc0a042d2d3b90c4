/*
 * Holds an image of four bytes per pixel, alpha first and then three colour bytes, loads it from a
 * headerless file, blends it onto an RgbImage and resizes it. The size is fixed at construction
 * and decides how many bytes a load expects. Both drawing calls share one blend loop and differ in
 * whether alpha weighs the source or the target.
 */
#include "windows/AlphaImage.h"

#include "base/File.h"
#include "windows/BlitArea.h"
#include "windows/RgbImage.h"

#include <algorithm>

AlphaImage::AlphaImage(int width, int height) : m_width(std::max(width, 0)), m_height(std::max(height, 0))
{
    m_pixels.assign(std::size_t(m_width) * std::size_t(m_height) * 4, 0);
}

int AlphaImage::LoadRaw(LPCTSTR fileName)
{
    CFile file;
    if (!file.Open(fileName, CFile::modeRead | CFile::shareDenyWrite))
        return 0;
    // Reads into a separate buffer, so a short file or a read error leaves the pixels as they
    // were. Bytes past the expected size are ignored.
    std::vector<BYTE> raw(m_pixels.size());
    try {
        if (!raw.empty() && file.Read(raw.data(), UINT(raw.size())) != raw.size())
            return 0;
    } catch (CFileException* e) {
        e->Delete();
        return 0;
    }
    for (std::size_t i = 0; i < raw.size(); i += 4) {
        // Reverses the byte order and inverts alpha: file bytes 10, 20, 30, 0 become 255, 30, 20,
        // 10.
        m_pixels[i] = BYTE(255 - raw[i + 3]);
        m_pixels[i + 1] = raw[i + 2];
        m_pixels[i + 2] = raw[i + 1];
        m_pixels[i + 3] = raw[i];
    }
    return 1;
}

// The weights add up to 256, so the shift replaces a division and the result fits a byte. Drawing
// 200 over 100 with alpha 0 leaves 100, and with alpha 255 gives (51000 + 100) >> 8 = 199.
template <bool Inverse>
void AlphaImage::Blend(RgbImage& image, int x, int y, int sx, int sy, int width, int height) const
{
    const BlitArea a =
        BlitArea::Clip(image.GetWidth(), image.GetHeight(), m_width, m_height, x, y, sx, sy, width, height);
    for (int row = 0; row < a.height; ++row) {
        const BYTE* s = m_pixels.data() + (std::size_t(a.sy + row) * m_width + a.sx) * 4;
        BYTE* d = image.GetBits() + std::size_t(a.y + row) * image.GetStride() + std::size_t(a.x) * 3;
        for (int i = 0; i < a.width; ++i, s += 4, d += 3) {
            const int alpha = s[0];
            for (int k = 0; k < 3; ++k)
                d[k] = Inverse ? BYTE((alpha * d[k] + (256 - alpha) * s[k + 1]) >> 8)
                               : BYTE((alpha * s[k + 1] + (256 - alpha) * d[k]) >> 8);
        }
    }
}

void AlphaImage::DrawOnto(RgbImage& image, int x, int y, int sx, int sy, int width, int height) const
{
    Blend<false>(image, x, y, sx, sy, width, height);
}

void AlphaImage::DrawOntoInverse(RgbImage& image, int x, int y, int sx, int sy, int width, int height) const
{
    Blend<true>(image, x, y, sx, sy, width, height);
}

// Averages the source pixels under each target pixel, weighted by overlap. Going from width 3 to
// 2, target 0 spans 0 to 3 and source pixels are 2 wide, so the first two weigh 2 and 1: values 30
// and 90 give 150 / 3 = 50.
AlphaImage AlphaImage::Scale(int width, int height) const
{
    AlphaImage out(width, height);
    if (out.m_width == 0 || out.m_height == 0 || m_width == 0 || m_height == 0)
        return out;
    // In units where a source pixel is out.width wide and a target pixel m_width wide, both
    // images span m_width x out.width, so every overlap is a whole number.
    const long long W = m_width, H = m_height, w = out.m_width, h = out.m_height;
    // The overlaps of one target pixel add up to this, so dividing by it keeps an even colour
    // unchanged.
    const long long area = W * H;
    for (long long ty = 0; ty < h; ++ty) {
        const long long top = ty * H, bottom = top + H;
        for (long long tx = 0; tx < w; ++tx) {
            const long long left = tx * W, right = left + W;
            unsigned long long sums[4] = {0, 0, 0, 0};
            for (long long syi = top / h; syi * h < bottom; ++syi) {
                const long long oy = std::min(bottom, (syi + 1) * h) - std::max(top, syi * h);
                for (long long sxi = left / w; sxi * w < right; ++sxi) {
                    const long long ox = std::min(right, (sxi + 1) * w) - std::max(left, sxi * w);
                    const BYTE* s = m_pixels.data() + (std::size_t(syi) * m_width + std::size_t(sxi)) * 4;
                    for (int k = 0; k < 4; ++k)
                        sums[k] += (unsigned long long)(ox * oy) * s[k];
                }
            }
            BYTE* d = out.m_pixels.data() + (std::size_t(ty) * out.m_width + std::size_t(tx)) * 4;
            for (int k = 0; k < 4; ++k)
                d[k] = BYTE(sums[k] / (unsigned long long)area);
        }
    }
    return out;
}
