// WAVE files: the checked reading of a RIFF WAVE image into its format and PCM samples.
#pragma once

#include "base/Types.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string>

struct WaveFormat {
    int channels = 0;       // 1 or 2
    int samplesPerSec = 0;  // any positive rate
    int bitsPerSample = 0;  // 8 (unsigned) or 16 (signed, little-endian)

    int FrameBytes() const { return channels * bitsPerSample / 8; }
    friend bool operator==(const WaveFormat&, const WaveFormat&) = default;
};

struct WaveData {
    WaveFormat format;
    std::span<const BYTE> samples;  // inside the image that was read
};

// The sound in a WAVE image, or nothing with the reason in *error. Every size is checked
// against the bytes there are: a truncated or inconsistent image, or one that is not 8- or
// 16-bit PCM in one or two channels, is refused.
std::optional<WaveData> ReadWave(std::span<const BYTE> image, std::string* error);
