// Bitmap and raw picture files made byte by byte, for the picture import.
#pragma once

#include <cstdint>
#include <string>

struct BitmapLayout {
    int width = 1;
    int height = 1;
    int bitCount = 24;
    std::uint32_t compression = 0;
    // Later header versions only add fields after the first 40 bytes.
    std::uint32_t infoSize = 40;
    // Rows bottom-up, each already padded to four bytes; empty: the pixels
    // made by Pixel() below.
    std::string rows;
    char mark0 = 'B';
};

inline std::string LittleEndian(std::uint32_t v, int bytes)
{
    std::string s;
    for (int i = 0; i < bytes; ++i)
        s += char(v >> (8 * i));
    return s;
}

// Row stride of a bitmap row: bytes rounded up to a multiple of four.
inline int Stride(int width, int bitCount)
{
    return (width * (bitCount / 8) + 3) & ~3;
}

// Byte i of pixel (x, y) in file order (y counted from the top of the
// picture), distinct enough to show any mix-up of rows or channels.
inline char PixelByte(int x, int y, int i)
{
    return char(1 + x * 7 + y * 31 + i * 3);
}

inline std::string BitmapFile(const BitmapLayout& layout)
{
    std::string rows = layout.rows;
    if (rows.empty() && layout.width > 0 && layout.height > 0) {
        const int stride = Stride(layout.width, layout.bitCount);
        for (int fileRow = 0; fileRow < layout.height; ++fileRow) {
            std::string row;
            const int y = layout.height - 1 - fileRow;
            for (int x = 0; x < layout.width; ++x) {
                for (int i = 0; i < layout.bitCount / 8; ++i)
                    row += PixelByte(x, y, i);
            }
            row.resize(std::size_t(stride), '\0');
            rows += row;
        }
    }
    std::string palette = layout.bitCount == 8 ? std::string(1024, '\0') : std::string();
    const std::uint32_t offset = 14 + layout.infoSize + std::uint32_t(palette.size());
    std::string info = LittleEndian(layout.infoSize, 4) + LittleEndian(std::uint32_t(layout.width), 4)
                       + LittleEndian(std::uint32_t(layout.height), 4) + LittleEndian(1, 2)
                       + LittleEndian(std::uint32_t(layout.bitCount), 2) + LittleEndian(layout.compression, 4)
                       + LittleEndian(std::uint32_t(rows.size()), 4) + std::string(16, '\0');
    info.resize(layout.infoSize, '\0');
    const std::string fileHeader = std::string{layout.mark0, 'M'} + LittleEndian(offset + std::uint32_t(rows.size()), 4)
                                   + LittleEndian(0, 4) + LittleEndian(offset, 4);
    return fileHeader + info + palette + rows;
}

// A raw RGBA picture: pixel (x, y) is red x, green y, blue 9, transparency a.
inline std::string RawFile(int width, int height, int transparency = 0)
{
    std::string s;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            s += std::string{char(x), char(y), char(9), char(transparency)};
    }
    return s;
}
