// Makes the eight built-in event sounds as WAVE files in client/schemes/resources/,
// which the build embeds as the program's WAVE resources 5123-5130.
//
//   c++ -std=c++20 -O2 scripts/MakeBuiltInSounds.cpp -o /tmp/make-sounds
//   /tmp/make-sounds client/schemes/resources
//
// Every sound is synthesised here from sines, noise and envelopes: short,
// soft-edged (no clicks at the ends) and well below full scale.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

// Samples per second. Every duration is turned into a sample count with it and Wave writes it into
// the header, so a change keeps pitch and length but alters the file sizes.
constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

using Samples = std::vector<double>;

// Repeatable noise, so the output only changes when this program does.
struct Noise {
    // The seed must not be zero: shifts and exclusive-ors of zero give zero, and the noise would
    // be constant.
    uint32_t state = 0x2545F491;
    double operator()()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // Maps the 32-bit state to a value between -1 and 1.
        return state / 2147483648.0 - 1.0;
    }
};

// Calls f once per sample in time order. The generators depend on this, because their lambdas
// carry phase and noise state from one call to the next. The sample count is cut down to a whole
// number: 0.025 s x 22050 = 551.25 gives 551.
Samples Make(double seconds, const std::function<double(double t, double length)>& f)
{
    Samples s(std::size_t(seconds * kRate));
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = f(double(i) / kRate, seconds);
    return s;
}

// Raised-cosine edges of the given length at both ends.
void SoftEdges(Samples& s, double attack, double release)
{
    // A length under one sample gives a count of 0, which skips its loop and so the division by
    // it.
    const std::size_t a = std::size_t(attack * kRate), r = std::size_t(release * kRate);
    for (std::size_t i = 0; i < a && i < s.size(); ++i)
        s[i] *= 0.5 - 0.5 * std::cos(kPi * double(i) / double(a));
    // Counts back from the end, so the last sample gets gain 0, matching the first one in the
    // attack loop.
    for (std::size_t i = 0; i < r && i < s.size(); ++i)
        s[s.size() - 1 - i] *= 0.5 - 0.5 * std::cos(kPi * double(i) / double(r));
}

// One-pole low-pass whose cutoff may move over time.
void LowPass(Samples& s, const std::function<double(double t)>& cutoff)
{
    double y = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // The share of the distance to the input covered in one sample: a 6000 Hz cutoff gives 1 -
        // exp(-1.71), about 0.82. It is worked out per sample because the cutoff may move.
        const double k = 1.0 - std::exp(-2.0 * kPi * cutoff(double(i) / kRate) / kRate);
        y += k * (s[i] - y);
        s[i] = y;
    }
}

void Normalise(Samples& s, double peak)
{
    // The tiny starting value keeps the division below defined for silent input.
    double max = 1e-9;
    for (double v : s) max = std::max(max, std::fabs(v));
    for (double& v : s) v *= peak / max;
}

Samples Click()
{
    Noise noise;
    Samples s = Make(0.025, [&](double t, double) {
        return (0.6 * std::sin(2 * kPi * 2400 * t) + 0.4 * noise()) * std::exp(-t / 0.004);
    });
    LowPass(s, [](double) { return 6000.0; });
    SoftEdges(s, 0.0005, 0.008);
    // Scaling comes last, since the filter and the edges both change the peak.
    Normalise(s, 0.45);
    return s;
}

Samples Tock()
{
    Samples s = Make(0.09, [](double t, double) {
        // The 1930 Hz part is under both decays, so it fades with a time constant of 4.5 ms
        // against 18 ms for the 820 Hz part.
        return (std::sin(2 * kPi * 820 * t) + 0.35 * std::sin(2 * kPi * 1930 * t) * std::exp(-t / 0.006))
               * std::exp(-t / 0.018);
    });
    SoftEdges(s, 0.001, 0.02);
    Normalise(s, 0.5);
    return s;
}

Samples QuietSwoosh()
{
    Noise noise;
    Samples s = Make(0.32, [&](double t, double length) { return noise() * std::sin(kPi * t / length); });
    // The cutoff rises from 300 Hz to 2900 Hz at 0.16 s and falls back. The 0.32 here has to match
    // the length given to Make.
    LowPass(s, [](double t) { return 300.0 + 2600.0 * std::sin(kPi * t / 0.32); });
    LowPass(s, [](double) { return 3000.0; });
    SoftEdges(s, 0.02, 0.04);
    Normalise(s, 0.22);
    return s;
}

Samples ClickClick()
{
    const Samples one = Click();
    Samples s(std::size_t(0.11 * kRate), 0.0);
    // The second click starts at sample 1653, after the 551 samples of the first, so the two never
    // add up. It ends at 2204, inside the 2425 samples of s. No Normalise is needed: the peaks are
    // 0.45 and 0.36.
    const std::size_t second = std::size_t(0.075 * kRate);
    for (std::size_t i = 0; i < one.size(); ++i) {
        s[i] += one[i];
        if (second + i < s.size())
            s[second + i] += 0.8 * one[i];
    }
    return s;
}

Samples Thud()
{
    Noise noise;
    double phase = 0;
    Samples s = Make(0.18, [&](double t, double) {
        // The pitch falls from 115 Hz towards 55 Hz, so the phase is summed step by step.
        // Multiplying a changing frequency by t would give the wrong pitch.
        phase += 2 * kPi * (55 + 60 * std::exp(-t / 0.03)) / kRate;
        return (std::sin(phase) + 0.15 * noise() * std::exp(-t / 0.01)) * std::exp(-t / 0.05);
    });
    LowPass(s, [](double) { return 900.0; });
    SoftEdges(s, 0.002, 0.04);
    Normalise(s, 0.6);
    return s;
}

Samples Suction()
{
    Noise noise;
    double phase = 0;
    Samples s = Make(0.34, [&](double t, double length) {
        const double x = t / length;
        phase += 2 * kPi * (180 + 700 * x * x) / kRate;
        // x stays below 1, so the sine is not negative here; a negative base with the power 1.5
        // would give NaN.
        return (0.5 * std::sin(phase) + 0.5 * noise()) * std::pow(std::sin(kPi * x), 1.5);
    });
    LowPass(s, [](double t) { return 500.0 + 4000.0 * (t / 0.34); });
    SoftEdges(s, 0.02, 0.03);
    Normalise(s, 0.35);
    return s;
}

Samples ElectronicRing()
{
    Samples s = Make(0.55, [](double t, double) {
        const double tremolo = 0.8 + 0.2 * std::sin(2 * kPi * 14 * t);
        const double first = std::sin(2 * kPi * 1046.5 * t) + 0.3 * std::sin(2 * kPi * 2093 * t);
        // The second note enters at 0.12 s, when the first has decayed to about 0.3, and its own
        // decay is counted from that moment.
        const double second = t < 0.12 ? 0.0 : (std::sin(2 * kPi * 1318.5 * t) + 0.3 * std::sin(2 * kPi * 2637 * t))
                                                   * std::exp(-(t - 0.12) / 0.12);
        return tremolo * (first * std::exp(-t / 0.1) + second);
    });
    SoftEdges(s, 0.003, 0.08);
    Normalise(s, 0.4);
    return s;
}

Samples DigestedByAlien()
{
    Noise noise;
    double phase = 0;
    double gurgle = 0;
    Samples s = Make(0.6, [&](double t, double length) {
        const double x = t / length;
        phase += 2 * kPi * (260 - 170 * x + 40 * std::sin(2 * kPi * 9 * t)) / kRate;
        // Moves 2% of the way to fresh noise per sample, which leaves a slow random drift that
        // varies the loudness below.
        gurgle += 0.02 * (noise() - gurgle);
        return (std::sin(phase + 2.5 * std::sin(phase * 0.5)) * (0.7 + 6 * gurgle)) * std::sin(kPi * x);
    });
    LowPass(s, [](double) { return 1800.0; });
    SoftEdges(s, 0.01, 0.06);
    Normalise(s, 0.45);
    return s;
}

void Put16(std::vector<uint8_t>& out, unsigned v)
{
    // Low byte first, as RIFF requires; bits above the 16th are dropped.
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// 16-bit mono PCM in a RIFF WAVE image.
std::vector<uint8_t> Wave(const Samples& s)
{
    std::vector<uint8_t> out;
    const uint32_t data = uint32_t(s.size() * 2);
    for (char c : std::string("RIFF")) out.push_back(uint8_t(c));
    // The RIFF size leaves out its own 8-byte header: 4 for WAVE, 24 for the format chunk and 8
    // for the data header make 36. Click has 1102 data bytes, so 1138 is written and the file is
    // 1146 bytes long.
    Put32(out, 36 + data);
    for (char c : std::string("WAVEfmt ")) out.push_back(uint8_t(c));
    Put32(out, 16);
    // The format fields in fixed order: PCM, one channel, sample rate, bytes per second, bytes per
    // frame, bits per sample.
    Put16(out, 1);
    Put16(out, 1);
    Put32(out, kRate);
    Put32(out, kRate * 2);
    Put16(out, 2);
    Put16(out, 16);
    for (char c : std::string("data")) out.push_back(uint8_t(c));
    Put32(out, data);
    for (double v : s) {
        // Clamping first keeps the result within -32767 to 32767, so the cast to 16 bits cannot
        // wrap. -1.0 is stored as 0x8001.
        const long q = std::lround(std::max(-1.0, std::min(1.0, v)) * 32767.0);
        Put16(out, unsigned(uint16_t(int16_t(q))));
    }
    return out;
}

struct Sound {
    const char* file;
    Samples (*make)();
};

// In resource order, 5123 first.
const Sound kSounds[] = {
    {"Click.wav", Click},
    {"QuietSwoosh.wav", QuietSwoosh},
    {"Tock.wav", Tock},
    {"ClickClick.wav", ClickClick},
    {"Thud.wav", Thud},
    {"Suction.wav", Suction},
    {"ElectronicRing.wav", ElectronicRing},
    {"DigestedByAlien.wav", DigestedByAlien},
};

}  // namespace

// Returns 2 for a wrong argument count, 1 at the first file that fails and 0 otherwise. Files
// written before a failure stay. The folder must already exist, as the stream does not create it.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s wav-folder\n", argv[0]);
        return 2;
    }
    for (const Sound& sound : kSounds) {
        const std::vector<uint8_t> wave = Wave(sound.make());
        std::ofstream file(std::string(argv[1]) + "/" + sound.file, std::ios::binary);
        file.write(reinterpret_cast<const char*>(wave.data()), std::streamsize(wave.size()));
        // Also catches a file that could not be opened, because the stream keeps its failure state
        // through the write.
        if (!file)
            return 1;
    }
    return 0;
}
