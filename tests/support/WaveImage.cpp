/*
 * Builds small WAVE and MIDI files in memory. MakeWave writes a 44-byte header through Put16 and
 * Put32 and the samples after it.
 */
#include "support/WaveImage.h"

#include <cstring>

void Put16(std::vector<unsigned char>& image, std::size_t at, uint16_t value)
{
    // The low byte goes first, so 0x1234 is stored as 34 12. at() throws when the field would pass
    // the image's end.
    image.at(at) = uint8_t(value);
    image.at(at + 1) = uint8_t(value >> 8);
}

void Put32(std::vector<unsigned char>& image, std::size_t at, uint32_t value)
{
    Put16(image, at, uint16_t(value));
    Put16(image, at + 2, uint16_t(value >> 16));
}

std::vector<unsigned char> MakeWave(int channels, int rate, int bits, std::size_t frames)
{
    // Two channels of 16 bits make 4 bytes a frame, so the wave below changes level every 8
    // frames, or 32 bytes.
    const std::size_t frameBytes = std::size_t(channels * bits / 8);
    const std::size_t dataBytes = frames * frameBytes;
    std::vector<unsigned char> image(44 + dataBytes);
    std::memcpy(image.data(), "RIFF", 4);
    // The RIFF size leaves out the first 8 bytes of the file: 44 - 8 = 36.
    Put32(image, 4, uint32_t(36 + dataBytes));
    std::memcpy(image.data() + 8, "WAVEfmt ", 8);
    Put32(image, 16, 16);
    Put16(image, 20, 1);
    Put16(image, 22, uint16_t(channels));
    Put32(image, 24, uint32_t(rate));
    Put32(image, 28, uint32_t(rate * frameBytes));
    Put16(image, 32, uint16_t(frameBytes));
    Put16(image, 34, uint16_t(bits));
    std::memcpy(image.data() + 36, "data", 4);
    Put32(image, 40, uint32_t(dataBytes));
    // A square wave, so the samples are not all the same.
    for (std::size_t i = 0; i < dataBytes; ++i) image[44 + i] = (i / frameBytes / 8) % 2 ? 0x30 : 0xC0;
    return image;
}

std::string MakeMidi()
{
    // The explicit length is needed because the bytes contain zeros, which would otherwise end the
    // string.
    const std::string header("MThd\0\0\0\6\0\0\0\1\0\x60", 14);
    // Note on (middle C), a quarter later note off, end of track.
    const std::string events("\0\x90\x3c\x40\x60\x80\x3c\x40\0\xff\x2f\0", 12);
    // MIDI lengths are four bytes, high byte first: three zeros here, then the 12 of
    // events.size().
    std::string track("MTrk\0\0\0", 7);
    track += char(events.size());
    return header + track + events;
}
