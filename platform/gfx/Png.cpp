/*
 * Turns a Surface into the bytes of a PNG and puts them on disk. EncodePng builds the whole file
 * in memory: signature, header chunk, one compressed data chunk and end chunk, the chunks framed
 * by Chunk. WritePng checks its arguments, encodes, then writes through a FileReplacement and
 * commits it. Its failures go through one lambda that reads errno, so errno has to be set before
 * each call to it.
 */
#include "gfx/Png.h"

#include "base/FileReplacement.h"

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Most significant byte first, as PNG stores its integers: 0x00000102 is appended as 00 00 01 02.
void Put32(std::vector<BYTE>& out, uint32_t v)
{
    out.push_back(BYTE(v >> 24));
    out.push_back(BYTE(v >> 16));
    out.push_back(BYTE(v >> 8));
    out.push_back(BYTE(v));
}

// Appends length, type, data and checksum. The length counts the data alone, so an empty chunk
// still takes 12 bytes.
void Chunk(std::vector<BYTE>& out, const char type[4], const BYTE* data, std::size_t size)
{
    Put32(out, uint32_t(size));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    if (size)
        out.insert(out.end(), data, data + size);
    // The checksum covers the type and the data.
    uLong crc = crc32(0L, Z_NULL, 0);
    const BYTE* p = out.data() + start;
    std::size_t left = size + 4;
    while (left > 0) {
        // zlib takes the length as a uInt, which may be narrower than size_t, so the checksum runs
        // in pieces of at most 1 GiB.
        const uInt n = uInt(std::min<std::size_t>(left, 1u << 30));
        crc = crc32(crc, p, n);
        p += n;
        left -= n;
    }
    Put32(out, uint32_t(crc));
}

} // namespace

std::vector<BYTE> EncodePng(const Surface& image)
{
    static const BYTE signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<BYTE> out(signature, signature + 8);

    std::vector<BYTE> header;
    Put32(header, uint32_t(image.Width()));
    Put32(header, uint32_t(image.Height()));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, no filter set, no interlace
    Chunk(out, "IHDR", header.data(), header.size());

    // Each row: filter type 0 (none), then the pixels as they are stored.
    std::vector<BYTE> raw;
    raw.reserve((image.Stride() + 1) * std::size_t(image.Height()));
    for (int y = 0; y < image.Height(); ++y) {
        raw.push_back(0);
        raw.insert(raw.end(), image.Row(y), image.Row(y) + image.Stride());
    }
    // compressBound gives the worst case for the buffer; compress2 then replaces packedSize with
    // the length really used.
    uLongf packedSize = compressBound(uLong(raw.size()));
    std::vector<BYTE> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), uLong(raw.size()), 6) != Z_OK)
        packedSize = 0;
    Chunk(out, "IDAT", packed.data(), packedSize);
    Chunk(out, "IEND", nullptr, 0);
    return out;
}

BOOL WritePng(const Surface& image, const char* path, CString* error)
{
    auto fail = [&](const std::string& what) {
        if (error)
            *error = CString(what + ": " + (path ? path : "(no path)") + ": " + std::strerror(errno));
        return FALSE;
    };
    if (!path || !*path) {
        errno = EINVAL;
        return fail("Cannot write image");
    }
    if (image.IsEmpty()) {
        errno = EINVAL;
        return fail("Cannot write an empty image");
    }
    const std::vector<BYTE> bytes = EncodePng(image);
    FileReplacement file;
    if (!file.BeginNative(path)) {
        errno = file.GetErrno();
        return fail("Cannot create image file");
    }
    if (!file.Write(bytes.data(), bytes.size()) || !file.Commit()) {
        errno = file.GetErrno();
        return fail("Cannot write image file");
    }
    return TRUE;
}
