#include "media/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <dlfcn.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

namespace {

// The mixer library with its chain of decoders and sound servers is loaded when the first sound
// needs it, never at start-up: most sessions play no sound, and loading it costs more than the
// rest of the program's start.
struct Mixer {
    void* library = nullptr;
    decltype(&Mix_OpenAudio) OpenAudio = nullptr;
    decltype(&Mix_CloseAudio) CloseAudio = nullptr;
    decltype(&Mix_Init) Init = nullptr;
    decltype(&Mix_Quit) Quit = nullptr;
    decltype(&Mix_ChannelFinished) ChannelFinished = nullptr;
    decltype(&Mix_LoadWAV_RW) LoadWAV_RW = nullptr;
    decltype(&Mix_FreeChunk) FreeChunk = nullptr;
    decltype(&Mix_PlayChannelTimed) PlayChannelTimed = nullptr;
    decltype(&Mix_HaltChannel) HaltChannel = nullptr;
    decltype(&Mix_Playing) Playing = nullptr;
    decltype(&Mix_HasMusicDecoder) HasMusicDecoder = nullptr;
    decltype(&Mix_LoadMUS) LoadMUS = nullptr;
    decltype(&Mix_FreeMusic) FreeMusic = nullptr;
    decltype(&Mix_PlayMusic) PlayMusic = nullptr;
    decltype(&Mix_HaltMusic) HaltMusic = nullptr;

    // Loads the library; false with the reason when it or one of its calls is not there.
    bool Load(std::string& why)
    {
        if (library) return true;
        void* opened = dlopen("libSDL2_mixer-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!opened) {
            const char* error = dlerror();
            why = std::string("the sound mixer library could not be loaded: ") + (error ? error : "not found");
            return false;
        }
        bool complete = true;
        auto find = [&](auto& call, const char* name) {
            call = reinterpret_cast<std::remove_reference_t<decltype(call)>>(dlsym(opened, name));
            complete = complete && call;
        };
        find(OpenAudio, "Mix_OpenAudio");
        find(CloseAudio, "Mix_CloseAudio");
        find(Init, "Mix_Init");
        find(Quit, "Mix_Quit");
        find(ChannelFinished, "Mix_ChannelFinished");
        find(LoadWAV_RW, "Mix_LoadWAV_RW");
        find(FreeChunk, "Mix_FreeChunk");
        find(PlayChannelTimed, "Mix_PlayChannelTimed");
        find(HaltChannel, "Mix_HaltChannel");
        find(Playing, "Mix_Playing");
        find(HasMusicDecoder, "Mix_HasMusicDecoder");
        find(LoadMUS, "Mix_LoadMUS");
        find(FreeMusic, "Mix_FreeMusic");
        find(PlayMusic, "Mix_PlayMusic");
        find(HaltMusic, "Mix_HaltMusic");
        if (!complete) {
            why = "the sound mixer library lacks calls this program needs";
            dlclose(opened);
            return false;
        }
        library = opened;
        return true;
    }
};

Mixer g_mix;

constexpr int kChannel = 0;
// A synchronous play gives up this long after its sound should have ended, so that a stalled
// output never hangs the caller.
constexpr auto kEndGrace = std::chrono::seconds(2);

// The mixer's end-of-sound hook is a plain function: these wake a synchronous play.
std::mutex g_endLock;
std::condition_variable g_ended;
std::atomic<unsigned> g_play{0};

void ChannelFinished(int)
{
    // No lock: the mixer calls this with its own lock held, and a waiter holding g_endLock may
    // be asking the mixer whether the channel still plays.
    g_ended.notify_all();
}

// The samples as a plain 44-byte-header WAVE image, for the mixer to convert: it never sees
// the caller's header, only what ReadWave checked.
std::vector<BYTE> CanonicalImage(const WaveData& wave)
{
    const WaveFormat& f = wave.format;
    const DWORD dataBytes = DWORD(wave.samples.size());
    std::vector<BYTE> image(44 + wave.samples.size());
    BYTE* p = image.data();
    auto put32 = [&p](DWORD v) { for (int i = 0; i < 4; ++i) *p++ = BYTE(v >> (8 * i)); };
    auto put16 = [&p](WORD v) { *p++ = BYTE(v); *p++ = BYTE(v >> 8); };
    auto tag = [&p](const char* t) { std::memcpy(p, t, 4); p += 4; };
    tag("RIFF");
    put32(36 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    put32(16);
    put16(1);
    put16(WORD(f.channels));
    put32(DWORD(f.samplesPerSec));
    put32(DWORD(f.samplesPerSec * f.FrameBytes()));
    put16(WORD(f.FrameBytes()));
    put16(WORD(f.bitsPerSample));
    tag("data");
    put32(dataBytes);
    if (dataBytes) std::memcpy(p, wave.samples.data(), dataBytes);
    return image;
}

class SdlTune : public MidiTune {
public:
    explicit SdlTune(Mix_Music* music) : m_music(music) {}
    ~SdlTune() override
    {
        Stop();
        g_mix.FreeMusic(m_music);
    }

    bool Play(std::string& why) override
    {
        if (g_mix.PlayMusic(m_music, 0) != 0) {
            why = std::string("the tune could not be played: ") + Mix_GetError();
            return false;
        }
        s_playing = this;
        return true;
    }

    void Stop() override
    {
        if (s_playing != this) return;
        g_mix.HaltMusic();
        s_playing = nullptr;
    }

private:
    // The mixer plays one tune at a time; only the one it plays may halt it.
    static inline SdlTune* s_playing = nullptr;
    Mix_Music* m_music;
};

}  // namespace

SdlAudio::~SdlAudio()
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_state != State::Open) return;
    g_mix.HaltChannel(-1);
    g_mix.ChannelFinished(nullptr);
    if (m_chunk) g_mix.FreeChunk(m_chunk);
    g_mix.CloseAudio();
    g_mix.Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudio::Open(std::string& why)
{
    if (m_state == State::Failed) {
        why = m_failure;
        return false;
    }
    if (m_state == State::Open) return true;
    // Termination signals are the program's own (ui/QuitRequests.h), never SDL's.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (std::string reason; !g_mix.Load(reason)) {
        m_failure = "no audio device: " + reason;
    } else if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        m_failure = std::string("no audio device: ") + SDL_GetError();
    } else if (g_mix.OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        m_failure = std::string("no audio device: ") + Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    } else {
        g_mix.Init(MIX_INIT_MID);  // a MIDI synthesiser, when one is there
        g_mix.ChannelFinished(&ChannelFinished);
        m_state = State::Open;
        return true;
    }
    m_state = State::Failed;
    why = m_failure;
    return false;
}

void SdlAudio::ThreadEnds()
{
    // SDL frees its per-thread state (the last error's text) only for threads it made itself.
    SDL_TLSCleanup();
}

bool SdlAudio::HasOutput(std::string& why)
{
    std::lock_guard<std::mutex> guard(m_lock);
    return Open(why);
}

bool SdlAudio::PlayWave(const WaveData& wave, const SoundOrigin&, bool wait, std::string& why)
{
    unsigned play;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (!Open(why)) return false;
        const std::vector<BYTE> image = CanonicalImage(wave);
        Mix_Chunk* chunk = g_mix.LoadWAV_RW(SDL_RWFromConstMem(image.data(), int(image.size())), 1);
        if (!chunk) {
            why = std::string("the sound could not be converted: ") + Mix_GetError();
            return false;
        }
        g_mix.HaltChannel(kChannel);
        if (m_chunk) g_mix.FreeChunk(m_chunk);
        m_chunk = chunk;
        play = ++g_play;
        if (g_mix.PlayChannelTimed(kChannel, chunk, 0, -1) < 0) {
            why = std::string("the sound could not be played: ") + Mix_GetError();
            return false;
        }
    }
    if (wait) WaitForEnd(play, wave.samples.size() / std::size_t(wave.format.FrameBytes()), wave.format.samplesPerSec);
    return true;
}

void SdlAudio::WaitForEnd(unsigned play, std::size_t frames, int rate)
{
    const auto length = std::chrono::milliseconds(frames * 1000 / std::size_t(rate));
    const auto deadline = std::chrono::steady_clock::now() + length + kEndGrace;
    std::unique_lock<std::mutex> lock(g_endLock);
    // Another play replacing this one ends the wait too. The hook's wake-up may come just
    // before the wait starts: the short slices bound that delay.
    while (g_play == play && g_mix.Playing(kChannel) && std::chrono::steady_clock::now() < deadline)
        g_ended.wait_for(lock, std::chrono::milliseconds(20));
}

void SdlAudio::StopWave()
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_state == State::Open) g_mix.HaltChannel(kChannel);
}

std::unique_ptr<MidiTune> SdlAudio::OpenMidi(const MidiFile& file, std::string& why)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (!Open(why)) return nullptr;
    if (!g_mix.HasMusicDecoder("MIDI")) {
        why = "no MIDI synthesiser: the mixer has no MIDI decoder";
        return nullptr;
    }
    Mix_Music* music = g_mix.LoadMUS(file.path.c_str());
    if (!music) {
        why = std::string("no MIDI synthesiser for the tune: ") + Mix_GetError();
        return nullptr;
    }
    return std::make_unique<SdlTune>(music);
}
