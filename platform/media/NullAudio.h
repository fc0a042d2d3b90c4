// The audio device of tests: it plays nothing and keeps a record of every sound it was given.
#pragma once

#include "media/AudioDevice.h"

#include <mutex>
#include <vector>

struct PlayedSound {
    SoundSource source;
    std::string name;
    std::size_t bytes;  // of samples; of the file for MIDI
    WaveFormat format;  // none for MIDI
    bool waited;        // played synchronously
};

class NullAudio : public AudioDevice {
public:
    const char* Name() const override { return "null"; }
    bool HasOutput(std::string&) override;
    bool PlayWave(const WaveData& wave, const SoundOrigin& origin, bool wait, std::string& why) override;
    void StopWave() override;
    std::unique_ptr<MidiTune> OpenMidi(const MidiFile& file, std::string& why) override;

    std::vector<PlayedSound> Played() const;
    int Stops() const;
    // How often it was asked whether it has an output.
    int OutputQuestions() const;
    // While held, a question whether there is an output waits (as one to a slow sound server
    // does) until it is let go; how many wait so now. Kept outside the devices, so that a device
    // freed while asked is not kept alive by its waiting question.
    static void HoldOutputQuestions(bool hold);
    static int WaitingQuestions();
    void Clear();

private:
    friend class NullTune;
    void Record(PlayedSound sound);

    mutable std::mutex m_lock;
    std::vector<PlayedSound> m_played;
    int m_stops = 0;
    int m_outputQuestions = 0;
};
