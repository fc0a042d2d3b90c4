// The SDL device itself: SDL's silent "dummy" output stands in for a sound card, and a driver
// that does not exist for a machine without one.
#include "base/LastError.h"
#include "media/AudioDevice.h"
#include "media/Mci.h"
#include "media/PlaySound.h"

#include "support/TempDir.h"
#include "support/WaveImage.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdlib>
#include <string>
#include <thread>

namespace {

AudioDevice& SdlWithDriver(const char* driver)
{
    setenv("SDL_AUDIODRIVER", driver, 1);
    return SelectAudioDevice("sdl");
}

}  // namespace

bool MixerLoaded()
{
    void* library = dlopen("libSDL2_mixer-2.0.so.0", RTLD_NOW | RTLD_NOLOAD);
    if (library)
        dlclose(library);
    return library != nullptr;
}

// The mixer and the sound libraries under it are loaded by the first sound, not at start-up.
TEST(SdlAudio, TheMixerIsLoadedByTheFirstSoundOnly)
{
    AudioDevice& sdl = SdlWithDriver("dummy");
    EXPECT_FALSE(MixerLoaded());
    const std::vector<unsigned char> mono = MakeWave(1, 8000, 8, 400);
    EXPECT_TRUE(PlaySoundFromMemory(mono.data(), DWORD(mono.size()), SND_SYNC));
    EXPECT_TRUE(MixerLoaded());
    std::string why;
    EXPECT_TRUE(sdl.HasOutput(why)) << why;
}

TEST(SdlAudio, PlaysThroughTheMixer)
{
    ASSERT_STREQ(SdlWithDriver("dummy").Name(), "sdl");
    EXPECT_EQ(waveOutGetNumDevs(), 1u);
    // 50 ms at a rate the output does not run at: the mixer converts.
    const std::vector<unsigned char> mono = MakeWave(1, 8000, 8, 400);
    const std::vector<unsigned char> stereo = MakeWave(2, 22050, 16, 2205);
    EXPECT_TRUE(PlaySoundFromMemory(mono.data(), DWORD(mono.size()), SND_SYNC));
    EXPECT_TRUE(PlaySoundFromMemory(stereo.data(), DWORD(stereo.size()), SND_ASYNC));
    EXPECT_TRUE(PlaySoundFromMemory(mono.data(), DWORD(mono.size()), SND_ASYNC));  // replaces the other
    EXPECT_TRUE(PlaySound(nullptr, nullptr, 0));

    // MIDI plays where the mixer has a synthesiser; where it has none, open says so.
    TempDir dir;
    dir.Write("tune.mid", MakeMidi());
    const std::string open = "open " + (dir / "tune.mid") + " type sequencer alias tune wait";
    const MCIERROR error = mciSendString(open.c_str(), nullptr, 0, nullptr);
    if (error == 0) {
        EXPECT_EQ(mciSendString("play tune", nullptr, 0, nullptr), 0u);
        EXPECT_EQ(mciSendString("close tune", nullptr, 0, nullptr), 0u);
    } else {
        EXPECT_EQ(error, MCIERR_NO_DEVICE);
        char text[512];
        ASSERT_TRUE(mciGetErrorString(error, text, sizeof text));
        EXPECT_NE(std::string(text).find("MIDI"), std::string::npos) << text;
    }
}

TEST(SdlAudio, NoAudioDeviceIsReportedTruthfully)
{
    SdlWithDriver("kestrin-no-such-driver");
    EXPECT_EQ(waveOutGetNumDevs(), 0u);
    const std::vector<unsigned char> mono = MakeWave(1, 8000, 8, 400);
    EXPECT_FALSE(PlaySoundFromMemory(mono.data(), DWORD(mono.size()), SND_ASYNC));
    EXPECT_EQ(GetLastError(), ERROR_NOT_READY);
    EXPECT_NE(GetErrorText(GetLastError()).Find("no audio device"), -1) << GetErrorText(GetLastError());

    TempDir dir;
    dir.Write("tune.mid", MakeMidi());
    const std::string open = "open " + (dir / "tune.mid") + " type sequencer alias tune wait";
    const MCIERROR error = mciSendString(open.c_str(), nullptr, 0, nullptr);
    EXPECT_EQ(error, MCIERR_NO_DEVICE);
    char text[512];
    ASSERT_TRUE(mciGetErrorString(error, text, sizeof text));
    EXPECT_NE(std::string(text).find("no audio device"), std::string::npos) << text;
}

// A question asked on a thread of the program's own (the output is opened on one at start-up)
// leaves nothing of that thread's behind once it ends, not even the reason it failed.
TEST(SdlAudio, AThreadThatAskedLeavesNothingBehind)
{
    AudioDevice& sdl = SdlWithDriver("no-such-driver");
    std::thread asker([&] {
        std::string why;
        EXPECT_FALSE(sdl.HasOutput(why));
        EXPECT_FALSE(why.empty());
        sdl.ThreadEnds();
    });
    asker.join();
}
