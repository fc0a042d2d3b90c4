/*
 * Plays sounds from files, memory and resources through a null device, which records what it is
 * given, so the tests can check source, format, size and waiting without hearing anything. Calls
 * that cannot play must return false, set the last error with a readable text and leave no record.
 * The resources are registered when the program starts, before a test runs. The fixture selects
 * the null device for each test, which matters because one test switches to having no device.
 */
#include "base/LastError.h"
#include "base/Resource.h"
#include "media/AudioDevice.h"
#include "media/NullAudio.h"
#include "media/PlaySound.h"

#include "support/TempDir.h"
#include "support/WaveImage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The program's WAVE resources: 5123 (8-bit mono) and "Swoosh" (16-bit stereo).
const std::vector<unsigned char> kClick = MakeWave(1, 11025, 8, 300);
const std::vector<unsigned char> kSwoosh = MakeWave(2, 22050, 16, 100);
// The entries point into the vectors above, which therefore have to be defined first and keep
// their contents. The last entry holds a valid sound under another type, so asking for 5124 as a
// WAVE fails on the type and not on the data.
const ResourceEntry kEntries[] = {
    {"WAVE", 5123, kClick.data(), DWORD(kClick.size())},
    {"WAVE", "Swoosh", kSwoosh.data(), DWORD(kSwoosh.size())},
    {"PlumBitmap", 5124, kClick.data(), DWORD(kClick.size())},
};
const ResourceRegistration kRegistration(kEntries);

// Building the string from iterators keeps zero bytes, which a C string would end at.
std::string WriteFile(const TempDir& dir, const std::string& name, const std::vector<unsigned char>& bytes)
{
    dir.Write(name, std::string(bytes.begin(), bytes.end()));
    return dir / name;
}

class PlaySoundTest : public testing::Test {
protected:
    // A cast to a reference throws when the selected device is of another type, so a wrong device
    // fails the test at once. The tests count plays and stops from zero.
    NullAudio& device = dynamic_cast<NullAudio&>(SelectAudioDevice("null"));
    TempDir dir;
};

}  // namespace

TEST_F(PlaySoundTest, TheNullDeviceRecordsFileMemoryAndResourcePlays)
{
    const std::vector<unsigned char> file = MakeWave(2, 44100, 16, 250);
    WriteFile(dir, "Sounds/Ding.wav", file);
    dir.MakeCurrent();
    const std::vector<unsigned char> memory = MakeWave(1, 8000, 16, 40);

    // The name differs from the file in case and separator, so it is found through the path
    // mapping.
    EXPECT_TRUE(PlaySound("sounds\\ding.WAV", nullptr, SND_FILENAME | SND_ASYNC | SND_NODEFAULT));
    // The pointer is passed in place of a name and no length goes with it, so the size has to come
    // from the image itself. PlaySoundFromMemory below is told the length.
    EXPECT_TRUE(PlaySound(reinterpret_cast<LPCTSTR>(memory.data()), nullptr, SND_MEMORY));
    EXPECT_TRUE(PlaySoundFromMemory(memory.data(), DWORD(memory.size()), SND_ASYNC));
    EXPECT_TRUE(PlaySound(MAKEINTRESOURCE(5123), nullptr, SND_RESOURCE | SND_ASYNC | SND_NODEFAULT));
    EXPECT_TRUE(PlaySoundA("swoosh", nullptr, SND_RESOURCE | SND_ASYNC));

    const std::vector<PlayedSound> played = device.Played();
    ASSERT_EQ(played.size(), 5u);
    EXPECT_EQ(played[0].source, SoundSource::File);
    // The record keeps the name as the caller wrote it, not the mapped path.
    EXPECT_EQ(played[0].name, "sounds\\ding.WAV");
    // 250 frames of 2 channels at 2 bytes make 1000 bytes; the memory image has 40 frames of one
    // channel at 2 bytes, which makes 80.
    EXPECT_EQ(played[0].bytes, 1000u);
    EXPECT_EQ(played[0].format, (WaveFormat{2, 44100, 16}));
    EXPECT_FALSE(played[0].waited);
    EXPECT_EQ(played[1].source, SoundSource::Memory);
    EXPECT_EQ(played[1].bytes, 80u);
    EXPECT_EQ(played[1].format, (WaveFormat{1, 8000, 16}));
    EXPECT_TRUE(played[1].waited);  // no SND_ASYNC: synchronous
    EXPECT_EQ(played[2].source, SoundSource::Memory);
    EXPECT_EQ(played[2].bytes, 80u);
    EXPECT_EQ(played[3].source, SoundSource::Resource);
    // A resource given by number is recorded as '#' and the number in decimal.
    EXPECT_EQ(played[3].name, "#5123");
    EXPECT_EQ(played[3].bytes, 300u);
    EXPECT_EQ(played[3].format, (WaveFormat{1, 11025, 8}));
    EXPECT_EQ(played[4].name, "swoosh");
    EXPECT_EQ(played[4].format, (WaveFormat{2, 22050, 16}));

    // A null name or SND_PURGE stops what plays.
    EXPECT_TRUE(PlaySound(nullptr, nullptr, 0));
    // With SND_PURGE the name is not looked up: this one does not exist, yet the call succeeds and
    // counts as the second stop.
    EXPECT_TRUE(PlaySound("anything", nullptr, SND_PURGE));
    EXPECT_EQ(device.Stops(), 2);
}

TEST_F(PlaySoundTest, FailuresPlayNothingAndSayWhy)
{
    std::vector<unsigned char> truncated = MakeWave(1, 8000, 8, 100);
    // The samples alone take 100 bytes, so cutting the whole image to 100, header included, leaves
    // fewer than the header promises.
    truncated.resize(100);
    WriteFile(dir, "cut.wav", truncated);
    std::vector<unsigned char> floating = MakeWave(1, 8000, 16, 10);
    // Overwrites the format tag, which is 1 for PCM; 3 means floating-point samples.
    Put16(floating, 20, 3);
    WriteFile(dir, "float.wav", floating);
    dir.Write("text.wav", "just some text, no sound");
    dir.MakeCurrent();

    struct Case {
        LPCTSTR sound;
        DWORD flags;
        DWORD error;
        const char* detail;
    } cases[] = {
        {"missing.wav", SND_FILENAME | SND_ASYNC, ERROR_FILE_NOT_FOUND, nullptr},
        {"nofolder\\missing.wav", SND_FILENAME | SND_ASYNC, ERROR_PATH_NOT_FOUND, nullptr},
        {"cut.wav", SND_FILENAME | SND_ASYNC, ERROR_INVALID_DATA, "cut.wav: truncated WAVE file"},
        {"float.wav", SND_ASYNC, ERROR_INVALID_DATA, "unsupported WAVE format 3"},
        {"text.wav", SND_FILENAME, ERROR_INVALID_DATA, "not a WAVE file"},
        {MAKEINTRESOURCE(5125), SND_RESOURCE | SND_ASYNC, ERROR_RESOURCE_NAME_NOT_FOUND, nullptr},
        {MAKEINTRESOURCE(5124), SND_RESOURCE | SND_ASYNC, ERROR_RESOURCE_NAME_NOT_FOUND, nullptr},  // no WAVE
        {"cut.wav", SND_FILENAME | SND_RESOURCE, ERROR_INVALID_PARAMETER, nullptr},
    };
    for (const Case& c : cases) {
        // A resource number is a small integer held in a pointer. Printing it as text would read
        // from that address, so it is turned into digits first.
        SCOPED_TRACE(IS_INTRESOURCE(c.sound) ? std::to_string(uintptr_t(c.sound)) : c.sound);
        EXPECT_FALSE(PlaySound(c.sound, nullptr, c.flags));
        EXPECT_EQ(GetLastError(), c.error);
        if (c.detail) {
            // The detail is looked for inside the full error text, which may say more around it.
            EXPECT_NE(GetErrorText(GetLastError()).Find(c.detail), -1) << GetErrorText(GetLastError());
        }
    }
    EXPECT_TRUE(device.Played().empty());
}

TEST_F(PlaySoundTest, MemoryImagesAreReadWithinTheirLength)
{
    // The header claims a longer image than the caller has: the sized call never reads on.
    std::vector<unsigned char> image = MakeWave(1, 8000, 8, 64);
    const DWORD held = DWORD(image.size() - 10);
    // The image is now ten bytes shorter than its header says, and the call is given the true
    // length.
    image.resize(held);
    EXPECT_FALSE(PlaySoundFromMemory(image.data(), held, SND_ASYNC));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_DATA);
    EXPECT_NE(GetErrorText(GetLastError()).Find("truncated"), -1);
    EXPECT_FALSE(PlaySoundFromMemory(nullptr, 0, SND_ASYNC));
    EXPECT_TRUE(device.Played().empty());
}

TEST_F(PlaySoundTest, NoDeviceIsReportedTruthfully)
{
    EXPECT_EQ(waveOutGetNumDevs(), 1u);  // the null device plays (nothing)
    SelectAudioDevice("none");
    EXPECT_EQ(waveOutGetNumDevs(), 0u);
    // This resource plays with the null device, so the failure here comes from the missing device
    // alone.
    EXPECT_FALSE(PlaySound(MAKEINTRESOURCE(5123), nullptr, SND_RESOURCE | SND_ASYNC));
    EXPECT_EQ(GetLastError(), ERROR_NOT_READY);
    EXPECT_NE(GetErrorText(GetLastError()).Find("no audio device"), -1);
    const std::vector<unsigned char> memory = MakeWave(1, 8000, 8, 10);
    EXPECT_FALSE(PlaySoundFromMemory(memory.data(), DWORD(memory.size()), SND_ASYNC));
}
