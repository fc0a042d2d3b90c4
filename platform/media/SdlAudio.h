// Sound through SDL2 and SDL2_mixer: wave sounds on one mixer channel, MIDI as the mixer's
// music when it has a synthesiser (a sound font for FluidSynth, or a Timidity set-up).
#pragma once

#include "media/AudioDevice.h"

#include <mutex>

struct Mix_Chunk;

class SdlAudio : public AudioDevice {
public:
    SdlAudio() = default;
    ~SdlAudio() override;

    const char* Name() const override { return "sdl"; }
    bool HasOutput(std::string& why) override;
    bool PlayWave(const WaveData& wave, const SoundOrigin& origin, bool wait, std::string& why) override;
    void StopWave() override;
    std::unique_ptr<MidiTune> OpenMidi(const MidiFile& file, std::string& why) override;
    void ThreadEnds() override;

private:
    enum class State { Closed, Open, Failed };
    bool Open(std::string& why);  // with m_lock held
    void WaitForEnd(unsigned play, std::size_t frames, int rate);

    std::mutex m_lock;
    State m_state = State::Closed;
    std::string m_failure;
    Mix_Chunk* m_chunk = nullptr;
};
