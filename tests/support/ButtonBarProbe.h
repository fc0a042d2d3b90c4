// What the tests of the picture-button bars read and drive: the colour a bar's picture has at a
// point, the colour stippling writes, the modes a channel's bar holds, the button sounds played
// on the null audio device, and a timer manager ticked by hand on a frozen clock.
#pragma once

#include "base/Clock.h"
#include "core/Timer.h"
#include "media/NullAudio.h"
#include "schemes/SoundSystem.h"
#include "windows/ChannelButtons.h"
#include "windows/RawBitmap.h"

#include <string>
#include <vector>

inline COLORREF PictureColour(const RawBitmap& image, int x, int y)
{
    RawBitmap copy(image);
    const RGBQUAD c = copy.GetColours()[copy.DetachBits()[y * copy.GetStride() + x]];
    return RGB(c.rgbRed, c.rgbGreen, c.rgbBlue);
}

// Stippling writes index 0.
inline COLORREF StippleColour(const RawBitmap& image)
{
    const RGBQUAD c = image.GetColours()[0];
    return RGB(c.rgbRed, c.rgbGreen, c.rgbBlue);
}

// The letters of "intmRsklp" whose flag the bar holds.
inline std::string ModesHeld(const CChannelButtons& bar)
{
    std::string on;
    for (const char c : std::string("intmRsklp"))
        if (bar.IsModeOn(c)) on += c;
    return on;
}

// The preferences own the sound system; this makes it again on the null device, with the three
// button events on built-in sounds, and names what played.
class ButtonSounds {
public:
    static constexpr const char* Over = "#5123";  // "Mouse over button": "Click"
    static constexpr const char* Down = "#5125";  // "Button down": "Tock"
    static constexpr const char* Up = "#5124";    // "Button up": "Quiet swoosh"

    ButtonSounds() : m_audio(dynamic_cast<NullAudio&>(SelectAudioDevice("null")))
    {
        delete g_soundSystem;
        g_soundSystem = new CSoundSystem;
        g_soundSystem->SetBuiltInEnabled(1);
        g_soundSystem->SetEventBuiltIn(2, 0);
        g_soundSystem->SetEventBuiltIn(0, 1);
        g_soundSystem->SetEventBuiltIn(1, 2);
    }

    std::vector<std::string> Played() const
    {
        std::vector<std::string> names;
        for (const PlayedSound& s : m_audio.Played()) names.push_back(s.name);
        return names;
    }
    void Clear() { m_audio.Clear(); }

private:
    NullAudio& m_audio;
};

// The timer manager, its clock frozen; Run moves the clock on as the main frame's 50 ms tick would.
class TickedTimer {
public:
    TickedTimer()
    {
        ClockForTests::Freeze(5000);
        g_timer = &m_timer;
    }
    ~TickedTimer()
    {
        g_timer = nullptr;
        ClockForTests::Release();
    }
    TickedTimer(const TickedTimer&) = delete;
    TickedTimer& operator=(const TickedTimer&) = delete;

    void Run(int ms)
    {
        for (int t = 0; t < ms; t += 50) {
            ClockForTests::Advance(50);
            m_timer.Tick();
        }
    }

private:
    Timer m_timer;
};
