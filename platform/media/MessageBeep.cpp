#include "media/MessageBeep.h"

#include "media/AudioDevice.h"
#include "media/Wave.h"

#include <array>
#include <string>

namespace {

constexpr int kRate = 11025;
constexpr int kHalfPeriod = 6;                // about 900 Hz
constexpr std::size_t kSamples = kRate / 12;  // under a tenth of a second

// An 8-bit square wave at a quarter of full scale: audible, never harsh.
const std::array<BYTE, kSamples>& Tone()
{
    static const std::array<BYTE, kSamples> tone = [] {
        std::array<BYTE, kSamples> samples{};
        for (std::size_t i = 0; i < kSamples; ++i)
            samples[i] = (i / kHalfPeriod) % 2 ? 0x60 : 0xA0;
        return samples;
    }();
    return tone;
}

}  // namespace

BOOL MessageBeep(UINT)
{
    const WaveData wave{WaveFormat{1, kRate, 8}, std::span<const BYTE>(Tone())};
    std::string why;
    return GetAudioDevice().PlayWave(wave, SoundOrigin{SoundSource::Memory, "MessageBeep"}, false, why) ? TRUE : FALSE;
}
