/*
 * Fills an AlphaImage from a 24-bit bitmap, from an 8-bit bitmap that supplies only the
 * transparency, or from a raw file of four bytes per pixel. The bitmap imports check the headers
 * first and then let ReadRows hand each row to a lambda that stores its pixels. The transparency
 * import changes an existing picture, so the colours have to be loaded before it. Each import
 * works on a local image and moves it to the caller at the end, so a reported problem leaves the
 * caller's picture unchanged.
 */
#include "schemes/SchemeImageImport.h"

#include "base/File.h"
#include "base/FileException.h"
#include "base/FileStatus.h"
#include "windows/AlphaImage.h"

#include <cstdint>
#include <vector>

namespace {

constexpr const char* kReadErrorTitle = "Error reading file";
constexpr const char* kBmpReadError = "There was an error reading the file. Make sure the file is a valid bitmap "
                                      "file and is not open by other programs.";
constexpr const char* kInvalidTitle = "Invalid BMP file";
constexpr const char* kNot24Bit =
    "The .bmp file you selected is not a 24-bit uncompressed bitmap. You can use an image editing program to "
    "convert the bitmap file into a 24-bit uncompressed bitmap, and then attempt to load it again.";
constexpr const char* kNot8Bit =
    "The .bmp file you selected is not an 8-bit uncompressed bitmap. You can use an image editing program to "
    "convert the bitmap file into an 8-bit uncompressed greyscale bitmap, and then attempt to load it again.";
constexpr const char* kBadSides =
    "The .bmp file you selected cannot be used: its width and height must each be from 1 to 4096 pixels, and "
    "its rows must be stored bottom-up (as most programs write them).";
constexpr const char* kMaskSize =
    "The transparency bitmap you selected does not exactly match the size of the existing bitmap. You must load "
    "the colour (RGB) bitmap first, then load a matching transparency map of identical size.";
constexpr const char* kRawInfoError = "There was an error obtaining file information. Make sure the file is a "
                                      "valid .raw file and is not open by other programs.";
constexpr const char* kRawSizeTitle = "Incorrect size";
constexpr const char* kRawSize =
    "The .raw file did not match the size specified. Check that the size is exactly correct, and that the .raw "
    "file is an RGB (24-bit) image plus one (8-bit) alpha channel, making a total of four bytes per pixel.";
constexpr const char* kRawSides = "The width and height of a .raw file must each be from 1 to 4096 pixels.";
constexpr const char* kRawReadError = "There was an error reading the file. Make sure the file is a valid .raw "
                                      "file and is not open by other programs.";

SchemeImportResult Problem(const char* title, const char* text)
{
    return SchemeImportResult{false, title, text};
}

// Built byte by byte because some fields, such as the one at 18, are not aligned to four. Each
// byte is widened before its shift, so a high top byte does not run into the sign of an int.
std::uint32_t U32(const BYTE* p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

// What the two headers say, checked against the file before any pixel is read.
struct BitmapHeader {
    int width = 0;
    int height = 0;
    int bitCount = 0;
    std::uint32_t compression = 0;
    // Where the pixels start, counted from the beginning of the file; 64 bits wide like the file
    // length it is compared with.
    std::uint64_t offset = 0;
};

// A short read and a file exception both come back as false, so callers have one failure to
// handle.
bool ReadExactly(CFile& file, void* buffer, UINT count)
{
    try {
        return file.Read(buffer, count) == count;
    } catch (CFileException* e) {
        e->Delete();
        return false;
    }
}

// Reads the 14-byte file header and the first 40 bytes of the information
// header (later versions only add fields after them). False: a short file
// or no "BM" mark.
bool ReadHeader(CFile& file, BitmapHeader& header)
{
    BYTE h[14 + 40];
    if (!ReadExactly(file, h, sizeof h) || h[0] != 'B' || h[1] != 'M')
        return false;
    // This field is the information header's own size. The old 12-byte kind lays out its fields
    // differently, so the offsets below would not fit it.
    if (U32(h + 14) < 40)
        return false;
    // Offsets count from the start of the file, and the information header begins at 14: its width
    // at 4 is therefore h + 18, and its bit count at 14 is h + 28.
    header.offset = U32(h + 10);
    // Going through a signed 32-bit type keeps a negative side negative, so that SidesAllowed can
    // refuse it.
    header.width = int(std::int32_t(U32(h + 18)));
    header.height = int(std::int32_t(U32(h + 22)));
    header.bitCount = h[28] | h[29] << 8;
    header.compression = U32(h + 30);
    return true;
}

bool SidesAllowed(const BitmapHeader& header)
{
    // A negative height is a top-down bitmap, which these loaders do not read.
    return header.width >= 1 && header.width <= kMaxImportSide && header.height >= 1
           && header.height <= kMaxImportSide;
}

// Reads the rows bottom-up from the pixel offset; each row is padded to four
// bytes. row(y, bytes) takes image row y. False on a short file.
template <typename RowFn>
bool ReadRows(CFile& file, const BitmapHeader& header, int bytesPerPixel, RowFn row)
{
    // Rounds up to a multiple of four: a 24-bit row of 5 pixels has 15 bytes and takes 16, while
    // one of 4 pixels has 12 and needs no padding.
    const std::uint64_t stride = (std::uint64_t(header.width) * bytesPerPixel + 3) & ~std::uint64_t(3);
    std::uint64_t length = 0;
    try {
        length = file.GetLength();
        // The offset is tested first, because the subtraction would wrap if it lay beyond the end
        // of the file.
        if (header.offset > length || stride * std::uint64_t(header.height) > length - header.offset)
            return false;
        file.Seek(LONGLONG(header.offset), CFile::begin);
    } catch (CFileException* e) {
        e->Delete();
        return false;
    }
    // Callers must check the sides first. That limits a row to 4096 * 3 = 12288 bytes, so the
    // buffer stays small and the cast to UINT loses nothing.
    std::vector<BYTE> bytes(stride);
    // The first row in the file is the bottom one, so y counts down.
    for (int y = header.height - 1; y >= 0; --y) {
        if (!ReadExactly(file, bytes.data(), UINT(stride)))
            return false;
        row(y, bytes.data());
    }
    return true;
}

}  // namespace

SchemeImportResult ImportSolidBitmap(LPCTSTR path, AlphaImage& picture)
{
    CFile file;
    BitmapHeader header;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite) || !ReadHeader(file, header))
        return Problem(kReadErrorTitle, kBmpReadError);
    // Compression 0 means plain pixels, which is the only form the row reader understands.
    if (header.bitCount != 24 || header.compression != 0)
        return Problem(kInvalidTitle, kNot24Bit);
    if (!SidesAllowed(header))
        return Problem(kInvalidTitle, kBadSides);
    AlphaImage image(header.width, header.height);
    const bool read = ReadRows(file, header, 3, [&](int y, const BYTE* in) {
        BYTE* out = image.GetBits() + std::size_t(y) * header.width * 4;
        // The loop stops after width pixels, so the padding at the end of a row is never taken for
        // a pixel.
        for (int x = 0; x < header.width; ++x, in += 3, out += 4) {
            // Alpha goes first and is set to opaque; the file's blue, green and red follow in
            // their order. File bytes 10, 20, 30 become 255, 10, 20, 30.
            out[0] = 255;
            out[1] = in[0];
            out[2] = in[1];
            out[3] = in[2];
        }
    });
    if (!read)
        return Problem(kReadErrorTitle, kBmpReadError);
    picture = std::move(image);
    return {};
}

SchemeImportResult ImportTransparencyBitmap(LPCTSTR path, AlphaImage& picture)
{
    CFile file;
    BitmapHeader header;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite) || !ReadHeader(file, header))
        return Problem(kReadErrorTitle, kBmpReadError);
    if (header.bitCount != 8 || header.compression != 0)
        return Problem(kInvalidTitle, kNot8Bit);
    if (!SidesAllowed(header))
        return Problem(kInvalidTitle, kBadSides);
    // The lambda below writes by the header's sides into an image of the picture's size, so a
    // larger mask would run past its end.
    if (header.width != picture.GetWidth() || header.height != picture.GetHeight())
        return Problem("BMP file incorrect size", kMaskSize);
    // Read into a copy: a short file must leave the picture as it was.
    AlphaImage image = picture;
    const bool read = ReadRows(file, header, 1, [&](int y, const BYTE* in) {
        BYTE* out = image.GetBits() + std::size_t(y) * header.width * 4;
        // Only the alpha byte changes. Black (0) becomes 255, opaque; white (255) becomes 0,
        // transparent; 64 becomes 191. The file's byte is used directly, without looking it up in
        // the bitmap's palette.
        for (int x = 0; x < header.width; ++x, out += 4)
            out[0] = BYTE(255 - in[x]);
    });
    if (!read)
        return Problem(kReadErrorTitle, kBmpReadError);
    picture = std::move(image);
    return {};
}

SchemeImportResult ImportRawPicture(LPCTSTR path, int width, int height, AlphaImage& picture)
{
    if (width < 1 || width > kMaxImportSide || height < 1 || height > kMaxImportSide)
        return Problem(kRawSizeTitle, kRawSides);
    CFileStatus status;
    // A directory has a status too, so it has to be refused separately.
    if (!CFile::GetStatus(path, status) || (status.m_attribute & CFile::directory))
        return Problem(kReadErrorTitle, kRawInfoError);
    // A raw file has no header, so its length is the only check on the sides given: 64 by 32 needs
    // 8192 bytes. Swapped sides give the same length and pass.
    if (status.m_size != std::uint64_t(width) * std::uint64_t(height) * 4)
        return Problem(kRawSizeTitle, kRawSize);
    AlphaImage image(width, height);
    // The pixels go into the local image, so a failed load does not touch the caller's picture.
    if (!image.LoadRaw(path))
        return Problem(kReadErrorTitle, kRawReadError);
    picture = std::move(image);
    return {};
}
