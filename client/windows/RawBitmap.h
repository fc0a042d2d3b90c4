// RawBitmap: a palettised 8-bit image (or a 24-bit one) with its own colour table, loaded from
// the program's "PlumBitmap" resources or from a stream; the button bars, the splash, the thumb
// wheel and script modules draw with it. Rows run top down; 8-bit rows are the width rounded up
// to 4 bytes, 24-bit rows (blue, green, red) three times the width rounded up to 4.
#pragma once

#include "base/Types.h"
#include "gfx/GdiTypes.h"

#include <cstddef>
#include <memory>

class CDC;
class CFile;

// The 8-bit bitmap information of the stream form: header, 256 colours and 4 spare bytes.
struct RawBitmapInfo {
    BITMAPINFOHEADER header;
    RGBQUAD colours[256];
    BYTE spare[4];
};
static_assert(sizeof(RawBitmapInfo) == 1068);

class RawBitmap {
public:
    // The largest width or height accepted from a stream.
    static constexpr int kMaxSide = 16384;

    // An empty 8-bit image.
    RawBitmap();
    // A blank image: the pixels given (allocated with new[], height x stride bytes) are adopted,
    // otherwise every byte is 0xFF. The colour table is the built-in ramp of 16 colours in 16
    // steps from white. Negative sizes make an empty image.
    RawBitmap(int width, int height, BOOL trueColour, BYTE* pixels = nullptr);
    RawBitmap(const RawBitmap& other);
    RawBitmap& operator=(const RawBitmap& other);
    ~RawBitmap();

    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    BOOL IsTrueColour() const { return m_trueColour; }
    int GetStride() const { return Stride(m_width, m_trueColour); }
    // The pixels, still owned by the image; what is written there shows at the next draw.
    BYTE* DetachBits() { return m_pixels.get(); }
    const BYTE* GetBits() const { return m_pixels.get(); }
    const RGBQUAD* GetColours() const { return m_info.colours; }

    // Loads the "PlumBitmap" resource of that name (an 8-bit bitmap file image, uncompressed or
    // in the program's run-length code). shaded: colours 64-255 become darker copies of 0-63
    // (by 5/6, 4/6 and 3/6), as the thumb wheel's shading needs. A missing or damaged resource
    // is reported with ReportBug; FALSE then, and the image is unchanged.
    BOOL LoadResource(LPCTSTR name, BOOL shaded = FALSE);

    void Draw(CDC* dc, int x, int y) const;
    // A 32-row strip of this 8-bit image as if wrapped round a turning drum, starting at source
    // row phase (any value; it wraps), shaded towards the edges; raised adds the pressed look.
    void DrawWave(CDC* dc, int x, int y, int phase, BOOL raised) const;
    // Sets the pixels of the rectangle (right and bottom exclusive) whose x + y is odd to index.
    void Stipple(int left, int top, int right, int bottom, BYTE index);

    // The stream form. Load throws the message as a CString for a short or damaged stream and
    // then leaves the image unchanged; Save writes exactly what Load reads.
    void Load(CFile& file);
    void Save(CFile& file) const;

private:
    static int Stride(int width, BOOL trueColour);
    std::size_t PixelBytes() const { return std::size_t(GetStride()) * std::size_t(m_height); }
    void SetHeaders();
    void Swap(RawBitmap& other) noexcept;

    std::unique_ptr<BYTE[]> m_pixels;
    int m_width = 0;
    int m_height = 0;
    BOOL m_trueColour = FALSE;
    BITMAPINFO m_header24{};
    RawBitmapInfo m_info{};
};
