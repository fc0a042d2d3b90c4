/*
 * Checks a RIFF WAVE image and locates its format and samples without copying them. ReadWave tests
 * the outer header, walks the chunks until it has both a format and a data chunk, then checks the
 * format fields against each other and against the number of sample bytes. Refusals go through
 * Fail, which gives the reason to a caller that asked for one. The returned samples point into the
 * image, so the image must outlive them.
 */
#include "media/Wave.h"

#include <cstring>

namespace {

constexpr std::size_t kChunkHeader = 8;
constexpr std::size_t kPcmFormatBytes = 16;
constexpr WORD kFormatPcm = 1;
// Far above any real rate; keeps the arithmetic on rates harmless.
constexpr DWORD kMaxRate = 1000000;

// Built from single bytes, so neither the pointer's alignment nor the machine's byte order
// matters: 24 00 00 00 in hex gives 36.
DWORD Read32(const BYTE* p)
{
    return DWORD(p[0]) | DWORD(p[1]) << 8 | DWORD(p[2]) << 16 | DWORD(p[3]) << 24;
}

WORD Read16(const BYTE* p)
{
    return WORD(p[0] | p[1] << 8);
}

bool Is(const BYTE* p, const char* tag)
{
    return std::memcmp(p, tag, 4) == 0;
}

std::optional<WaveData> Fail(std::string* error, std::string why)
{
    if (error) *error = std::move(why);
    return std::nullopt;
}

}  // namespace

std::optional<WaveData> ReadWave(std::span<const BYTE> image, std::string* error)
{
    if (image.size() < 12 || !Is(image.data(), "RIFF") || !Is(image.data() + 8, "WAVE"))
        return Fail(error, "not a WAVE file (no RIFF WAVE header)");
    const std::size_t riffSize = Read32(image.data() + 4);
    // The declared size counts from byte 8, so it has to cover at least the four bytes of "WAVE".
    if (riffSize < 4) return Fail(error, "bad WAVE file: the RIFF chunk declares " + std::to_string(riffSize) + " bytes");
    // The subtraction cannot wrap, as at least 12 bytes were required above. Bytes beyond the
    // declared size are ignored.
    if (riffSize > image.size() - 8)
        return Fail(error, "truncated WAVE file: the RIFF chunk declares " + std::to_string(riffSize) +
                               " bytes, " + std::to_string(image.size() - 8) + " are there");
    // The chunks alone: with a riffSize of 36 this is the 32 bytes from offset 12 to 43.
    const std::span<const BYTE> body = image.subspan(12, riffSize - 4);

    const BYTE* format = nullptr;
    std::size_t formatSize = 0;
    std::optional<std::span<const BYTE>> data;
    // Stops once both chunks are found, leaving later ones unread. A 5-byte chunk advances by 8 +
    // 5 + 1 = 14; if its pad is missing, at ends one past the body, which the test here also takes
    // as the end.
    for (std::size_t at = 0; at < body.size() && (!format || !data);) {
        if (body.size() - at < kChunkHeader)
            return Fail(error, "truncated WAVE file: a chunk header is cut off at byte " + std::to_string(12 + at));
        const BYTE* chunk = body.data() + at;
        const std::size_t size = Read32(chunk + 4);
        // Must follow the header check above, or this unsigned subtraction could wrap and let an
        // oversized chunk pass.
        const std::size_t room = body.size() - at - kChunkHeader;
        if (size > room)
            return Fail(error, "truncated WAVE file: the \"" + std::string(reinterpret_cast<const char*>(chunk), 4) +
                                   "\" chunk declares " + std::to_string(size) + " bytes, " + std::to_string(room) +
                                   " are there");
        // The first format chunk counts; a repeated one is skipped like an unknown chunk.
        if (Is(chunk, "fmt ") && !format) {
            format = chunk + kChunkHeader;
            formatSize = size;
        } else if (Is(chunk, "data") && !data) {
            if (!format) return Fail(error, "bad WAVE file: the data chunk comes before the format chunk");
            data = body.subspan(at + kChunkHeader, size);
        }
        // Chunks are padded to an even size; the pad of the last one may be missing.
        at += kChunkHeader + size + (size & 1);
    }
    if (!format) return Fail(error, "bad WAVE file: no format chunk");
    // The fields read below reach up to byte 15 of the chunk; extra bytes after them are ignored.
    if (formatSize < kPcmFormatBytes)
        return Fail(error, "bad WAVE file: the format chunk has " + std::to_string(formatSize) + " bytes, 16 needed");
    if (!data) return Fail(error, "bad WAVE file: no data chunk");

    const WORD tag = Read16(format);
    const WORD channels = Read16(format + 2);
    const DWORD rate = Read32(format + 4);
    const WORD blockAlign = Read16(format + 12);
    const WORD bits = Read16(format + 14);
    if (tag != kFormatPcm)
        return Fail(error, "unsupported WAVE format " + std::to_string(tag) + " (only PCM is played)");
    if (bits != 8 && bits != 16)
        return Fail(error, "unsupported WAVE format: " + std::to_string(bits) + " bits a sample (8 or 16 are played)");
    if (channels != 1 && channels != 2)
        return Fail(error, "unsupported WAVE format: " + std::to_string(channels) + " channels (1 or 2 are played)");
    if (rate == 0 || rate > kMaxRate)
        return Fail(error, "bad WAVE file: a rate of " + std::to_string(rate) + " samples a second");
    WaveData wave{WaveFormat{channels, int(rate), bits}, *data};
    // Two channels of 16 bits need frames of 4 bytes. Passing this also means blockAlign is 1, 2
    // or 4, so the remainder below never divides by zero.
    if (blockAlign != wave.format.FrameBytes())
        return Fail(error, "bad WAVE file: frames of " + std::to_string(blockAlign) + " bytes for " +
                               std::to_string(channels) + " channels of " + std::to_string(bits) + " bits");
    // An empty data chunk passes and yields a wave with no samples.
    if (data->size() % blockAlign != 0)
        return Fail(error, "bad WAVE file: " + std::to_string(data->size()) + " bytes of samples are no whole number of " +
                               std::to_string(blockAlign) + "-byte frames");
    return wave;
}
