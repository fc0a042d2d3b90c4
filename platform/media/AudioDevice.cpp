#include "media/AudioDevice.h"

#include "base/Handle.h"
#include "base/Thread.h"
#include "media/Mci.h"
#include "media/NullAudio.h"
#include "media/SdlAudio.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace {

class NoAudio : public AudioDevice {
public:
    const char* Name() const override { return "none"; }
    bool HasOutput(std::string& why) override
    {
        why = "no audio device";
        return false;
    }
    bool PlayWave(const WaveData&, const SoundOrigin&, bool, std::string& why) override { return HasOutput(why); }
    void StopWave() override {}
    std::unique_ptr<MidiTune> OpenMidi(const MidiFile&, std::string& why) override
    {
        why = "no MIDI device";
        return nullptr;
    }
};

std::mutex g_lock;
AudioDevice* g_device = nullptr;  // never deleted at exit: a sound may still play
// Held while the output is opened on its thread: the device in use there is not replaced.
std::mutex g_opening;

AudioDevice* Make(const char* name)
{
    if (std::strcmp(name, "sdl") == 0) return new SdlAudio;
    if (std::strcmp(name, "null") == 0) return new NullAudio;
    if (std::strcmp(name, "none") != 0) std::fprintf(stderr, "kestrin: no audio device \"%s\", sound is off\n", name);
    return new NoAudio;
}

const char* Wanted()
{
    const char* audio = std::getenv("KESTRIN_AUDIO");
    if (audio && *audio) return audio;
    const char* display = std::getenv("KESTRIN_DISPLAY");
    return display && std::strcmp(display, "headless") == 0 ? "null" : "sdl";
}

}  // namespace

AudioDevice& GetAudioDevice()
{
    std::lock_guard<std::mutex> guard(g_lock);
    if (!g_device) g_device = Make(Wanted());
    return *g_device;
}

void PrepareAudioDevice()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // A thread of the framework's: an exit while the sound server still keeps it waiting does
        // not wait for it.
        const LPTHREAD_START_ROUTINE open = [](LPVOID) -> DWORD {
            std::lock_guard<std::mutex> opening(g_opening);
            std::string why;
            AudioDevice& device = GetAudioDevice();
            device.HasOutput(why);
            device.ThreadEnds();
            return 0;
        };
        if (HANDLE thread = CreateThread(nullptr, 0, open, nullptr, 0, nullptr))
            CloseHandle(thread);
    });
}

AudioDevice& SelectAudioDevice(const char* name)
{
    std::lock_guard<std::mutex> opening(g_opening);
    CloseAllTunes();
    std::lock_guard<std::mutex> guard(g_lock);
    delete g_device;
    g_device = Make(name ? name : "none");
    return *g_device;
}
