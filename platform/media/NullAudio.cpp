#include "media/NullAudio.h"

class NullTune : public MidiTune {
public:
    NullTune(NullAudio& device, MidiFile file) : m_device(device), m_file(std::move(file)) {}

    bool Play(std::string&) override
    {
        m_device.Record(PlayedSound{SoundSource::Midi, m_file.name, m_file.bytes, WaveFormat{}, false});
        return true;
    }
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

bool NullAudio::HasOutput(std::string&)
{
    std::lock_guard<std::mutex> guard(m_lock);
    ++m_outputQuestions;
    return true;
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
