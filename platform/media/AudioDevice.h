// The sound output behind PlaySound and the MCI commands. One device serves the process:
//   "sdl"  - the desktop's audio through SDL2 (MIDI through SDL2_mixer when it has a synth);
//   "null" - plays nothing and records what it was given, for tests;
//   "none" - a machine without sound: every play fails.
// It is chosen on first use from KESTRIN_AUDIO; without that, "null" when KESTRIN_DISPLAY is
// "headless" (tests), "sdl" otherwise.
#pragma once

#include "media/Wave.h"

#include <memory>
#include <string>

enum class SoundSource { File, Resource, Memory, Midi };

// What a play was asked for: the name as given ("" from memory; "#5123" for a resource id).
struct SoundOrigin {
    SoundSource source;
    std::string name;
};

// A MIDI file that has been read and starts like one: the name as given, where it lies.
struct MidiFile {
    std::string name;
    std::string path;
    std::size_t bytes;
};

// One opened MIDI file. Playing it stops any other tune; deleting it stops it.
class MidiTune {
public:
    virtual ~MidiTune() = default;
    // From the start; false with the reason when the device cannot.
    virtual bool Play(std::string& why) = 0;
    virtual void Stop() = 0;
};

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual const char* Name() const = 0;

    // True when sound can be played; opens the output on first use.
    virtual bool HasOutput(std::string& why) = 0;
    // Replaces the wave sound that plays. With wait, returns when the sound has ended.
    virtual bool PlayWave(const WaveData& wave, const SoundOrigin& origin, bool wait, std::string& why) = 0;
    virtual void StopWave() = 0;
    // Nothing, with the reason, when the device has no synthesiser or cannot read the tune.
    virtual std::unique_ptr<MidiTune> OpenMidi(const MidiFile& file, std::string& why) = 0;
    // Called by a thread of the program's own that used the device, as it ends: frees what the
    // device's libraries kept for that thread.
    virtual void ThreadEnds() {}
};

AudioDevice& GetAudioDevice();
// Opens the device's output on a thread of its own (once), so that neither the first sound nor
// the first question whether there is an output waits for the sound server to answer.
void PrepareAudioDevice();
// Replaces the process's device ("sdl", "null", "none"), for tests that want a given one.
// Only while nothing plays: the old device is closed.
AudioDevice& SelectAudioDevice(const char* name);
