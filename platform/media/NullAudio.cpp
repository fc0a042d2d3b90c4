/*
 * Stands in for a sound device by writing down each play instead of sounding it: waves directly,
 * tunes when their NullTune is played, both through Record into one list. The list and the
 * counters are guarded by the device's m_lock, while held output questions wait on a lock and
 * condition shared by all devices.
 */
#include "media/NullAudio.h"

#include <condition_variable>

class NullTune : public MidiTune {
public:
    NullTune(NullAudio& device, MidiFile file) : m_device(device), m_file(std::move(file)) {}

    bool Play(std::string&) override
    {
        m_device.Record(PlayedSound{SoundSource::Midi, m_file.name, m_file.bytes, WaveFormat{}, false});
        return true;
    }
    // Leaves no trace: Stops() counts StopWave calls, not stopped tunes.
    void Stop() override {}

private:
    NullAudio& m_device;
    MidiFile m_file;
};

bool NullAudio::PlayWave(const WaveData& wave, const SoundOrigin& origin, bool wait, std::string&)
{
    Record(PlayedSound{origin.source, origin.name, wave.samples.size(), wave.format, wait});
    return true;
}

void NullAudio::StopWave()
{
    std::lock_guard<std::mutex> guard(m_lock);
    ++m_stops;
}

std::unique_ptr<MidiTune> NullAudio::OpenMidi(const MidiFile& file, std::string&)
{
    // The tune copies the file but refers to the device, so it must not be played once the device
    // is gone.
    return std::make_unique<NullTune>(*this, file);
}

std::vector<PlayedSound> NullAudio::Played() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_played;
}

int NullAudio::Stops() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_stops;
}

int NullAudio::OutputQuestions() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_outputQuestions;
}

namespace {

std::mutex g_questionLock;
std::condition_variable g_questionsLetGo;
bool g_holdQuestions = false;
int g_waitingQuestions = 0;

}  // namespace

bool NullAudio::HasOutput(std::string&)
{
    {
        // Counted before any waiting, so OutputQuestions includes questions still held.
        std::lock_guard<std::mutex> guard(m_lock);
        ++m_outputQuestions;
    }
    std::unique_lock<std::mutex> held(g_questionLock);
    ++g_waitingQuestions;
    // Waiting releases the lock, so WaitingQuestions can read the raised count meanwhile; with no
    // hold this returns at once.
    g_questionsLetGo.wait(held, [] { return !g_holdQuestions; });
    --g_waitingQuestions;
    return true;
}

void NullAudio::HoldOutputQuestions(bool hold)
{
    {
        std::lock_guard<std::mutex> guard(g_questionLock);
        g_holdQuestions = hold;
    }
    g_questionsLetGo.notify_all();
}

int NullAudio::WaitingQuestions()
{
    std::lock_guard<std::mutex> guard(g_questionLock);
    return g_waitingQuestions;
}

void NullAudio::Clear()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_played.clear();
    m_stops = 0;
    m_outputQuestions = 0;
}

void NullAudio::Record(PlayedSound sound)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_played.push_back(std::move(sound));
}
