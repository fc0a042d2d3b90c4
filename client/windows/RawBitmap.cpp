/*
 * Holds a picture as rows of 8-bit palette indices or 24-bit colours, top row first and padded to
 * 4 bytes, and draws it to a device context. Pictures come from a bitmap resource or a file
 * stream; both loaders fill a separate object and swap it in last, so a failed load leaves the old
 * picture as it was. The resource loader reports failure by its return value, the stream loader
 * throws a CString. A shaded palette holds 64 colours and three darker copies of them, which is
 * why DrawWave can shade a pixel by adding multiples of 64 to its index.
 */
#include "windows/RawBitmap.h"

#include "base/File.h"
#include "base/Resource.h"
#include "base/String.h"
#include "core/ReportBug.h"
#include "gfx/DC.h"
#include "gfx/RunLength.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>

static_assert(std::endian::native == std::endian::little, "the stream form is stored as it lies in memory");

namespace {

const char* const kEndOfFile = "Unexpected end of file when loading a graphic.";
const char* const kBadSize = "Loading a graphic failed because its size is not valid.";

// The 16 base colours of the blank ramp table.
constexpr BYTE kRampBase[16][3] = {
    {0, 0, 0},     {128, 0, 0},   {0, 128, 0},   {128, 128, 0}, {0, 0, 128},   {128, 0, 128},
    {0, 128, 128}, {128, 128, 128}, {192, 192, 192}, {255, 0, 0}, {0, 255, 0},   {255, 255, 0},
    {0, 0, 255},   {255, 0, 255}, {0, 255, 255}, {255, 128, 0},
};

void FillRamp(RGBQUAD* colours)
{
    // Each base colour runs from white at step 0 to the full colour at step 15; a channel of 128
    // at step 5 becomes 255 - 42 = 213.
    for (int base = 0; base < 16; ++base)
        for (int step = 0; step < 16; ++step) {
            auto toward = [&](int c) { return BYTE(255 + (c - 255) * step / 15); };
            RGBQUAD& q = colours[base * 16 + step];
            q.rgbRed = toward(kRampBase[base][0]);
            q.rgbGreen = toward(kRampBase[base][1]);
            q.rgbBlue = toward(kRampBase[base][2]);
            q.rgbReserved = 0;
        }
}

// The source row offset of each of the drum's 32 output rows: 24 x (2 / pi) x asin((i - 16) / 16),
// rounded half away from zero.
const std::array<int, 32>& DrumRows()
{
    // Row 0 gives -24, row 16 gives 0 and row 31 gives 19; the steps widen towards both ends,
    // which squeezes the picture there as on a round drum.
    static const std::array<int, 32> rows = [] {
        std::array<int, 32> r{};
        for (int i = 0; i < 32; ++i)
            r[std::size_t(i)] = int(std::lround(24.0 * (2.0 / M_PI) * std::asin((i - 16) / 16.0)));
        return r;
    }();
    return rows;
}

// The result is added to a palette index, so it must stay a multiple of 64 to reach the same
// colour in a darker copy.
int DrumShade(int row)
{
    switch (row) {
    case 0: case 31: return 192;
    case 1: case 30: return 128;
    case 2: case 3: case 28: case 29: return 64;
    default: return 0;
    }
}

int32_t ReadInt32(CFile& file)
{
    BYTE b[4];
    if (file.Read(b, 4) != 4)
        throw CString(kEndOfFile);
    int32_t v;
    std::memcpy(&v, b, 4);
    return v;
}

void WriteInt32(CFile& file, int32_t v) { file.Write(&v, 4); }

ULONGLONG Remaining(CFile& file)
{
    // A position at or past the end gives 0, where a bare unsigned subtraction would wrap to a
    // huge count.
    const ULONGLONG length = file.GetLength(), position = file.GetPosition();
    return position < length ? length - position : 0;
}

// Little-endian fields of a resource, read only inside it.
struct ResourceBytes {
    const BYTE* data;
    std::size_t size;

    // Compares count with size - offset instead of adding the two, so a huge offset cannot wrap
    // round and pass.
    bool Has(std::size_t offset, std::size_t count) const { return offset <= size && count <= size - offset; }
    // Does no range check itself: the caller must have tested the offset with Has first.
    uint32_t U32(std::size_t offset) const
    {
        uint32_t v;
        std::memcpy(&v, data + offset, 4);
        return v;
    }
    uint16_t U16(std::size_t offset) const { return uint16_t(data[offset] | data[offset + 1] << 8); }
};

}  // namespace

// Rounds a row up to a multiple of 4 bytes, as DIB rows require: width 5 takes 8 bytes at 8 bits
// and 16 in true colour.
int RawBitmap::Stride(int width, BOOL trueColour) { return ((trueColour ? width * 3 : width) + 3) & ~3; }

RawBitmap::RawBitmap() : RawBitmap(0, 0, FALSE) {}

// Takes ownership of pixels when it is given; the buffer must then be large enough for the clamped
// size, which is not checked here. Without one, a buffer of at least one byte is made, so m_pixels
// is set even for an empty picture.
RawBitmap::RawBitmap(int width, int height, BOOL trueColour, BYTE* pixels)
    : m_pixels(pixels), m_width(std::clamp(width, 0, kMaxSide)), m_height(std::clamp(height, 0, kMaxSide)),
      m_trueColour(trueColour ? TRUE : FALSE)
{
    if (!m_pixels) {
        m_pixels.reset(new BYTE[std::max<std::size_t>(PixelBytes(), 1)]);
        std::memset(m_pixels.get(), 0xFF, PixelBytes());
    }
    FillRamp(m_info.colours);
    SetHeaders();
}

// The buffer is sized from other, because this object's own width and height may not be set yet at
// that point.
RawBitmap::RawBitmap(const RawBitmap& other)
    : m_pixels(new BYTE[std::max<std::size_t>(other.PixelBytes(), 1)]), m_width(other.m_width),
      m_height(other.m_height), m_trueColour(other.m_trueColour), m_header24(other.m_header24), m_info(other.m_info)
{
    std::memcpy(m_pixels.get(), other.m_pixels.get(), PixelBytes());
}

RawBitmap& RawBitmap::operator=(const RawBitmap& other)
{
    // The copy is made before anything changes, so a failed allocation leaves this picture intact;
    // the old pixels are freed with copy.
    if (this != &other) {
        RawBitmap copy(other);
        Swap(copy);
    }
    return *this;
}

RawBitmap::~RawBitmap() = default;

void RawBitmap::Swap(RawBitmap& other) noexcept
{
    std::swap(m_pixels, other.m_pixels);
    std::swap(m_width, other.m_width);
    std::swap(m_height, other.m_height);
    std::swap(m_trueColour, other.m_trueColour);
    std::swap(m_header24, other.m_header24);
    std::swap(m_info, other.m_info);
}

// Headers always follow the size: a header read from a file is never trusted for drawing.
void RawBitmap::SetHeaders()
{
    auto fill = [&](BITMAPINFOHEADER& h, WORD bits) {
        std::memset(&h, 0, sizeof h);
        h.biSize = sizeof(BITMAPINFOHEADER);
        h.biWidth = m_width;
        // A negative height tells GDI that the first row in memory is the top one.
        h.biHeight = -m_height;
        h.biPlanes = 1;
        h.biBitCount = bits;
        h.biCompression = BI_RGB;
    };
    fill(m_header24.bmiHeader, 24);
    fill(m_info.header, 8);
    std::memset(m_info.spare, 0, sizeof m_info.spare);
}

BOOL RawBitmap::LoadResource(LPCTSTR name, BOOL shaded)
{
    // The :: is needed on the Win32 LoadResource call below, since this method hides that name.
    HRSRC found = ::FindResource(nullptr, name, "PlumBitmap");
    const void* data = found ? LockResource(::LoadResource(nullptr, found)) : nullptr;
    if (data == nullptr) {
        ReportBug("RawBitmap", __LINE__);
        return FALSE;
    }
    const ResourceBytes in{static_cast<const BYTE*>(data), SizeofResource(nullptr, found)};
    // The fixed part is a 14-byte file header, a 40-byte info header and 256 palette entries of 4
    // bytes; the field reads below rely on this test.
    if (!in.Has(0, 54 + 1024)) {
        ReportBug("RawBitmap", __LINE__);
        return FALSE;
    }
    const int32_t width = int32_t(in.U32(18)), height = int32_t(in.U32(22));
    const uint32_t offset = in.U32(10), compression = in.U32(30);
    if (width <= 0 || width > kMaxSide || height <= 0 || height > kMaxSide || in.U16(28) != 8 ||
        (compression != 0 && compression != 99)) {
        ReportBug("RawBitmap", __LINE__);
        return FALSE;
    }

    RawBitmap loaded(width, height, FALSE);
    const std::size_t stride = std::size_t(loaded.GetStride()), total = loaded.PixelBytes();
    std::unique_ptr<BYTE[]> bottomUp(new BYTE[total]);
    if (compression == 0) {
        if (!in.Has(offset, total)) {
            ReportBug("RawBitmap", __LINE__);
            return FALSE;
        }
        std::memcpy(bottomUp.get(), in.data + offset, total);
    } else if (offset > in.size || !DecodeRunLength(in.data + offset, in.size - offset, bottomUp.get(), total, false)) {
        ReportBug("RawBitmap", __LINE__);
        return FALSE;
    }
    // The resource stores its bottom row first, so the rows are copied in reverse order.
    for (int y = 0; y < height; ++y)
        std::memcpy(loaded.m_pixels.get() + std::size_t(y) * stride, bottomUp.get() + std::size_t(height - 1 - y) * stride,
                    stride);

    std::memcpy(loaded.m_info.colours, in.data + 54, 1024);
    if (shaded) {
        // Entries 64 to 255 are overwritten with the first 64 at 5/6, 4/6 and 3/6 brightness: a
        // channel of 240 becomes 200, 160 and 120.
        for (int shade = 1; shade <= 3; ++shade)
            for (int i = 0; i < 64; ++i) {
                const RGBQUAD& from = loaded.m_info.colours[i];
                RGBQUAD& to = loaded.m_info.colours[shade * 64 + i];
                to.rgbRed = BYTE(from.rgbRed * (6 - shade) / 6);
                to.rgbGreen = BYTE(from.rgbGreen * (6 - shade) / 6);
                to.rgbBlue = BYTE(from.rgbBlue * (6 - shade) / 6);
                to.rgbReserved = 0;
            }
    }
    Swap(loaded);
    return TRUE;
}

void RawBitmap::Draw(CDC* dc, int x, int y) const
{
    if (dc == nullptr || m_width == 0 || m_height == 0)
        return;
    // BITMAPINFO declares a single colour, so the 8-bit case passes the larger structure that
    // carries all 256 through a cast.
    const BITMAPINFO* info = m_trueColour ? &m_header24 : reinterpret_cast<const BITMAPINFO*>(&m_info);
    dc->SetDIBitsToDevice(x, y, DWORD(m_width), DWORD(m_height), 0, 0, 0, UINT(m_height), m_pixels.get(), info,
                          DIB_RGB_COLORS);
}

void RawBitmap::DrawWave(CDC* dc, int x, int y, int phase, BOOL raised) const
{
    if (m_trueColour) {
        ReportBug("RawBitmap", __LINE__);
        return;
    }
    if (dc == nullptr || m_width == 0 || m_height == 0)
        return;
    const int stride = GetStride();
    std::unique_ptr<BYTE[]> strip(new BYTE[std::size_t(stride) * 32]());
    // Output row 0 reads source row phase and row 16 reads phase + 24, wrapped to the height. With
    // height 64 and phase -10, row 0 gives -10, which becomes 54, and row 16 gives 14.
    for (int i = 0; i < 32; ++i) {
        // A true modulo: a drum turned backwards has a negative phase.
        long long source = ((long long)phase + 24 + DrumRows()[std::size_t(i)]) % m_height;
        if (source < 0)
            source += m_height;
        const BYTE* from = m_pixels.get() + std::size_t(source) * std::size_t(stride);
        BYTE* to = strip.get() + std::size_t(i) * std::size_t(stride);
        const int shade = DrumShade(i) + (raised ? 64 : 0);
        for (int c = 0; c < m_width; ++c) {
            // Raised adds one more bank, and a second one in the three columns at either side.
            // Index 10 in row 1 becomes 10 + 128 + 64 = 202, but 266 at the side, which no longer
            // fits a byte and is drawn as index 63.
            int value = from[c] + shade;
            if (raised && (c < 3 || c >= m_width - 3))
                value += 64;
            to[c] = value >= 256 ? 63 : BYTE(value);
        }
    }
    // The strip has its own height, so a copy of the headers is changed and the picture's own stay
    // untouched.
    RawBitmapInfo info = m_info;
    info.header.biHeight = -32;
    dc->SetDIBitsToDevice(x, y, DWORD(m_width), 32, 0, 0, 0, 32, strip.get(), reinterpret_cast<const BITMAPINFO*>(&info),
                          DIB_RGB_COLORS);
}

void RawBitmap::Stipple(int left, int top, int right, int bottom, BYTE index)
{
    if (m_trueColour) {
        ReportBug("RawBitmap", __LINE__);
        return;
    }
    if (left < 0 || top < 0 || right > m_width || bottom > m_height) {
        ReportBug("RawBitmap", __LINE__);
        left = std::max(left, 0);
        top = std::max(top, 0);
        right = std::min(right, m_width);
        bottom = std::min(bottom, m_height);
    }
    const int stride = GetStride();
    // Only pixels whose x + y is odd are set, whatever left is, so adjoining areas share one
    // checker pattern: in row 0, left 4 and left 5 both start at x = 5.
    for (int y = top; y < bottom; ++y)
        for (int x = left + ((left + y + 1) & 1); x < right; x += 2)
            m_pixels[std::size_t(y) * std::size_t(stride) + std::size_t(x)] = index;
}

void RawBitmap::Load(CFile& file)
{
    RawBitmapInfo info{};
    // The first number is either -1, which marks true colour and is followed by the width, or the
    // width of an 8-bit picture itself.
    const int32_t first = ReadInt32(file);
    const BOOL trueColour = first == -1;
    const int32_t width = trueColour ? ReadInt32(file) : first;
    const int32_t height = ReadInt32(file);
    if (!trueColour && file.Read(&info, sizeof info) != sizeof info)
        throw CString(kEndOfFile);
    if (width < 0 || width > kMaxSide || height < 0 || height > kMaxSide)
        throw CString(kBadSize);

    // Nothing is allocated for more pixels than the file still holds.
    const ULONGLONG bytes = ULONGLONG(Stride(width, trueColour)) * ULONGLONG(height);
    if (bytes > Remaining(file))
        throw CString(kEndOfFile);
    RawBitmap loaded(width, height, trueColour);
    if (bytes > 0 && file.Read(loaded.m_pixels.get(), UINT(bytes)) != bytes)
        throw CString(kEndOfFile);
    // Only the colours are taken from the stream; the headers stay those the constructor built
    // from the checked size.
    if (!trueColour)
        std::memcpy(loaded.m_info.colours, info.colours, sizeof info.colours);
    Swap(loaded);
}

void RawBitmap::Save(CFile& file) const
{
    // Must write the fields in the order Load reads them. The -1 cannot be mistaken for a width,
    // since the constructor clamps widths to 0 or more.
    if (m_trueColour) {
        WriteInt32(file, -1);
        WriteInt32(file, m_width);
        WriteInt32(file, m_height);
    } else {
        WriteInt32(file, m_width);
        WriteInt32(file, m_height);
        file.Write(&m_info, sizeof m_info);
    }
    if (PixelBytes() > 0)
        file.Write(m_pixels.get(), UINT(PixelBytes()));
}
