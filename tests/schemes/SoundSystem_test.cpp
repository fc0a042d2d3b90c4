/*
 * Drives CSoundSystem against a null audio device that records what it is asked to play, so a test
 * can compare names and order without hearing anything. The fixture first sets the registry key,
 * the program folder, sample files and a line observer, since a CSoundSystem reads its settings
 * when it is built. Each test then makes its own CSoundSystem, flips its switches and calls it.
 * The outcome is read back from the device's list, from the captured output lines or from the
 * stored settings.
 */
#include "schemes/SoundSystem.h"

#include "base/Resource.h"
#include "base/RegistryStore.h"
#include "core/CurrentOutput.h"
#include "core/Utilities.h"
#include "media/Mci.h"
#include "media/NullAudio.h"
#include "media/Wave.h"
#include "support/HeadlessBoxes.h"
#include "support/TempConfig.h"
#include "support/TempDir.h"
#include "support/WaveImage.h"
#include "ui/ComboBox.h"
#include "ui/ListBox.h"
#include "ui/WinApp.h"
#include "ui/Wnd.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class SoundSystemTest : public ::testing::Test {
protected:
    // The member is a reference, so it has to be bound here. The cast throws std::bad_cast if the
    // selected device is not a NullAudio, which fails the test before its body runs.
    SoundSystemTest() : m_audio(dynamic_cast<NullAudio&>(SelectAudioDevice("null")))
    {
        m_app.SetRegistryKey("Orvanne");
        g_programFolder = CString(m_home.Path().c_str()) + "\\";
        const std::vector<unsigned char> wave = MakeWave(1, 8000, 8, 400);
        // Building the string from the iterator range keeps zero bytes inside the wave; a C string
        // would end at the first one.
        m_home.Write("beep.wav", std::string(wave.begin(), wave.end()));
        m_home.Write("my tunes/song.mid", MakeMidi());
        m_home.Write("my tunes/other.mid", MakeMidi());
        SetCurrentOutputObserver([this](const CString& line) { m_output.push_back(line); });
    }
    ~SoundSystemTest() override
    {
        // The destructor body runs before the members are destroyed, so tunes a test left open are
        // closed while m_home still exists.
        CloseAllTunes();
        // The observer holds this and appends to m_output. Left installed, it would write into a
        // destroyed fixture on the next output line.
        SetCurrentOutputObserver({});
        g_programFolder.Empty();
    }

    std::vector<std::string> Played() const
    {
        std::vector<std::string> names;
        for (const PlayedSound& s : m_audio.Played())
            names.push_back(s.name);
        return names;
    }

    // Members are built in this order and destroyed in reverse, so m_config is in place before
    // m_app exists and outlives it.
    TempConfig m_config;
    CWinApp m_app{"Kestrin"};
    TempDir m_home;
    NullAudio& m_audio;
    HeadlessBoxes m_boxes;  // any box fails the test
    std::vector<CString> m_output;
};

TEST_F(SoundSystemTest, EventNamesPlayTheirBuiltInSoundInAnyCase)
{
    CSoundSystem sounds;
    sounds.SetBuiltInEnabled(1);
    sounds.SetEventBuiltIn(3, 1);  // "Window minimise": "Tock"
    // Play answers false for an event even when its sound is played, so the proof is the device's
    // list: two calls, two entries for resource 5125.
    EXPECT_FALSE(sounds.Play("window MINIMISE"));
    EXPECT_FALSE(sounds.Play("Window minimise"));
    ASSERT_EQ(m_audio.Played().size(), 2u);
    EXPECT_EQ(m_audio.Played()[0].source, SoundSource::Resource);
    EXPECT_EQ(Played(), (std::vector<std::string>{"#5125", "#5125"}));
}

TEST_F(SoundSystemTest, BuiltInSoundsAreShortPlayableWaves)
{
    CSoundSystem sounds;
    for (int id = 5123; id <= 5130; ++id) {
        HRSRC found = FindResource(nullptr, MAKEINTRESOURCE(id), "WAVE");
        ASSERT_NE(found, nullptr) << id;
        const auto* data = static_cast<const BYTE*>(LockResource(LoadResource(nullptr, found)));
        std::string why;
        const auto wave = ReadWave(std::span<const BYTE>(data, SizeofResource(nullptr, found)), &why);
        ASSERT_TRUE(wave) << id << ": " << why;
        // Bytes divided by the frame size give frames, and frames divided by the rate give
        // seconds: 400 bytes in 1-byte frames at 8000 per second last 0.05. The cast comes first
        // so that no integer division cuts the result to 0.
        const double seconds = double(wave->samples.size()) / wave->format.FrameBytes() / wave->format.samplesPerSec;
        EXPECT_GT(seconds, 0.01) << id;
        EXPECT_LT(seconds, 1.0) << id;
    }
}

TEST_F(SoundSystemTest, EventSwitchGatesEventsAndUserSwitchGatesFiles)
{
    CSoundSystem sounds;
    sounds.SetEventBuiltIn(0, 0);
    sounds.SetUserEnabled(1);
    // Event 0 has a sound here, but the built-in switch has not been turned on, so this call
    // leaves no entry and the list below holds just the file.
    sounds.Play("Button down");
    EXPECT_TRUE(sounds.Play("beep.wav"));
    EXPECT_EQ(Played(), (std::vector<std::string>{m_home.Path() + "\\beep.wav"}));

    m_audio.Clear();
    sounds.SetUserEnabled(0);
    sounds.SetBuiltInEnabled(1);
    sounds.SetEventFile(1, "beep.wav");
    EXPECT_FALSE(sounds.Play("beep.wav"));
    sounds.Play("Button up");  // an event's file plays whatever the user switch says
    EXPECT_EQ(Played(), (std::vector<std::string>{m_home.Path() + "\\beep.wav"}));
    EXPECT_TRUE(m_output.empty());
}

TEST_F(SoundSystemTest, FolderIsUnderTheProgramFolderUnlessItIsAbsolute)
{
    const std::string folder = m_home.Path() + "/abs";
    m_home.Write("abs/beep.wav", m_home.Read("beep.wav"));
    m_home.Write("snd/beep.wav", m_home.Read("beep.wav"));
    const struct {
        std::string folder;
        std::string played;
    } cases[] = {
        {"", m_home.Path() + "\\beep.wav"},
        {"snd", m_home.Path() + "\\snd\\beep.wav"},
        {"snd\\", m_home.Path() + "\\snd\\beep.wav"},
        {folder, folder + "\\beep.wav"},
        {"c:" + folder, "c:" + folder + "\\beep.wav"},
    };
    // A relative folder is put below the program folder, and a separator is added only if it lacks
    // one, so "snd" and "snd\\" give the same path. A folder starting with a slash, or with a
    // drive and a slash, is used as written.
    for (const auto& c : cases) {
        CSoundSystem sounds;
        sounds.SetUserEnabled(1);
        sounds.SetFolder(c.folder.c_str());
        m_audio.Clear();
        EXPECT_TRUE(sounds.Play("beep.wav")) << c.folder;
        EXPECT_EQ(Played(), std::vector<std::string>{c.played}) << c.folder;
        EXPECT_TRUE(sounds.FileExists("BEEP.WAV")) << c.folder;
    }
}

TEST_F(SoundSystemTest, NamesFromOutsideStayInTheSoundFolder)
{
    // This file is there to create the snd folder. Since ../beep.wav then names a file that does
    // exist, its refusal comes from the form of the name and not from a missing file.
    m_home.Write("snd/x.txt", "");
    CSoundSystem sounds;
    sounds.SetUserEnabled(1);
    sounds.SetFolder("snd");
    for (const char* name : {"../beep.wav", "..\\beep.wav", "c:beep.wav", "\\\\host\\share\\x.wav",
                             "/tmp/beep.wav", "a\"b.mid", "a\x01.wav"}) {
        m_output.clear();
        EXPECT_FALSE(sounds.Play(name)) << name;
        EXPECT_FALSE(sounds.PlayRequest(name)) << name;
        EXPECT_FALSE(sounds.FileExists(name)) << name;
        // Three calls are expected to leave two lines: a refused play or request reports itself,
        // while asking whether a file exists does not.
        ASSERT_EQ(m_output.size(), 2u) << name;
        EXPECT_NE(m_output[0].Find("is not a file name in the sound folder."), -1) << m_output[0];
    }
    EXPECT_TRUE(m_audio.Played().empty());
}

TEST_F(SoundSystemTest, RequestsFromOtherUsersNeverSelectEvents)
{
    CSoundSystem sounds;
    sounds.SetUserEnabled(1);
    sounds.SetBuiltInEnabled(1);
    // Event 8 gets a sound and both switches are on, so nothing but the PlayRequest route itself
    // can keep the event silent. The beep.wav request at the end shows that the route does play
    // files.
    sounds.SetEventBuiltIn(8, 6);
    EXPECT_FALSE(sounds.PlayRequest("New message or DCC request"));
    EXPECT_FALSE(sounds.PlayRequest("no-such-event"));
    EXPECT_TRUE(m_audio.Played().empty());
    EXPECT_TRUE(sounds.PlayRequest("beep.wav"));
    EXPECT_EQ(m_audio.Played().size(), 1u);
}

TEST_F(SoundSystemTest, UnknownEventsAndOtherExtensionsPlayNothingQuietly)
{
    CSoundSystem sounds;
    sounds.SetUserEnabled(1);
    sounds.SetBuiltInEnabled(1);
    EXPECT_FALSE(sounds.Play("Bogus event"));
    EXPECT_FALSE(sounds.Play("beep.mp3"));
    EXPECT_TRUE(m_audio.Played().empty());
    EXPECT_TRUE(m_output.empty());
}

TEST_F(SoundSystemTest, MissingFileIsReportedInTheCurrentPane)
{
    CSoundSystem sounds;
    sounds.SetUserEnabled(1);
    EXPECT_FALSE(sounds.Play("gone.wav"));
    EXPECT_FALSE(sounds.FileExists("gone.wav"));
    ASSERT_EQ(m_output.size(), 1u);
    // The literal is split after \x03 because a hex escape takes all hex digits that follow;
    // joined, the 13 would become part of the escape.
    EXPECT_EQ(m_output[0], "\x03" "13- You don't have \x02gone.wav\x02.");
}

TEST_F(SoundSystemTest, ANewTuneReplacesThePlayingOne)
{
    CSoundSystem sounds;
    sounds.SetUserEnabled(1);
    sounds.SetFolder("my tunes");
    EXPECT_TRUE(sounds.Play("song.mid"));
    // The alias can only be opened again once the first tune is closed.
    EXPECT_TRUE(sounds.Play("OTHER.MID"));
    const std::vector<PlayedSound> played = m_audio.Played();
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[0].source, SoundSource::Midi);
    // The recorded path keeps the capitals of the request, although the file was written as
    // other.mid.
    EXPECT_EQ(played[1].name, m_home.Path() + "\\my tunes\\OTHER.MID");
}

TEST_F(SoundSystemTest, AfterDisableNothingPlays)
{
    CSoundSystem sounds;
    sounds.SetUserEnabled(1);
    sounds.SetBuiltInEnabled(1);
    sounds.SetEventBuiltIn(0, 0);
    sounds.Disable();
    EXPECT_FALSE(sounds.Play("beep.wav"));
    EXPECT_FALSE(sounds.Play("Button down"));
    EXPECT_FALSE(sounds.FileExists("beep.wav"));
    EXPECT_TRUE(m_audio.Played().empty());
}

TEST_F(SoundSystemTest, SettingsRoundTripThroughTheRegistry)
{
    {
        CSoundSystem sounds;
        sounds.SetUserEnabled(1);
        sounds.SetBuiltInEnabled(1);
        sounds.SetFolder("snd");
        sounds.SetEventBuiltIn(12, 7);
        sounds.SetEventFile(4, "c:\\sounds\\restore.wav");
        sounds.SetEventBuiltIn(5, 2);
        sounds.ClearEvent(5);
    }
    // A stored key is the event number padded to eight digits followed by the setting's name, so
    // event 12 becomes 00000012ResourceNum. The checks come after the inner block, when the first
    // CSoundSystem is gone.
    EXPECT_EQ(m_app.GetProfileInt("Sounds", "00000012ResourceNum", 0), 7u);
    EXPECT_EQ(m_app.GetProfileString("Sounds", "00000004Filename"), "c:\\sounds\\restore.wav");
    m_app.WriteProfileInt("Sounds", "00000000ResourceNum", 99);  // damaged: no such sound

    CSoundSystem sounds;
    EXPECT_EQ(sounds.GetUserEnabled(), 1);
    EXPECT_EQ(sounds.GetBuiltInEnabled(), 1);
    EXPECT_EQ(sounds.GetFolder(), "snd");
    int number = 0;
    CString file;
    EXPECT_TRUE(sounds.GetEventBuiltIn(12, number));
    EXPECT_EQ(number, 7);
    EXPECT_FALSE(sounds.GetEventBuiltIn(0, number));
    // A stored number with no matching sound counts as no sound: the getter returns false and sets
    // its output to -1, overwriting the 7 left by the call before.
    EXPECT_EQ(number, -1);
    EXPECT_TRUE(sounds.GetEventFile(4, file));
    EXPECT_EQ(file, "c:\\sounds\\restore.wav");
    EXPECT_FALSE(sounds.GetEventFile(5, file));
    EXPECT_FALSE(sounds.GetEventBuiltIn(5, number));
}

TEST_F(SoundSystemTest, WithoutAudioDeviceNothingPlaysAndTheSettingsAreKept)
{
    m_app.WriteProfileInt("Sounds", "UserEnabled", 1);
    m_app.WriteProfileInt("Sounds", "BuiltInEnabled", 1);
    SelectAudioDevice("none");
    {
        CSoundSystem sounds;
        EXPECT_FALSE(CSoundSystem::HasWaveDevice());
        EXPECT_FALSE(sounds.Play("beep.wav"));
        EXPECT_EQ(sounds.GetUserEnabled(), 1);
    }
    SelectAudioDevice("null");
    // The default given is 0, so a value that was erased fails here just like one that was
    // switched off.
    EXPECT_EQ(m_app.GetProfileInt("Sounds", "UserEnabled", 0), 1u);
    EXPECT_EQ(m_app.GetProfileInt("Sounds", "BuiltInEnabled", 0), 1u);
    EXPECT_TRUE(m_output.empty());
}

// Opening the sound server's output can take long: reading the settings at start-up does not
// ask for it, the first sound does.
TEST_F(SoundSystemTest, TheDeviceIsAskedByTheFirstSoundNotWhenTheSettingsAreRead)
{
    m_app.WriteProfileInt("Sounds", "UserEnabled", 1);
    m_audio.Clear();
    CSoundSystem sounds;
    EXPECT_EQ(m_audio.OutputQuestions(), 0);
    EXPECT_TRUE(sounds.Play("beep.wav"));
    EXPECT_GT(m_audio.OutputQuestions(), 0);
    EXPECT_EQ(m_audio.Played().size(), 1u);
}

TEST_F(SoundSystemTest, TheListsOfThePreferencesPage)
{
    CSoundSystem sounds;
    CWnd page;
    ASSERT_TRUE(page.CreateEx(0, nullptr, "page", WS_POPUP, RECT{0, 0, 300, 300}, nullptr, 0));
    CListBox events;
    CComboBox builtIns;
    ASSERT_TRUE(events.Create(WS_CHILD | WS_VISIBLE, RECT{0, 0, 200, 150}, &page, 1));
    ASSERT_TRUE(builtIns.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, RECT{0, 160, 200, 290}, &page, 2));
    // The stale entry shows that filling replaces the old content: 13 entries are expected
    // afterwards, not 14.
    events.AddString("stale");
    sounds.FillEventList(events);
    sounds.FillBuiltInCombo(builtIns);
    ASSERT_EQ(events.GetCount(), 13);
    CString text;
    events.GetText(12, text);
    EXPECT_EQ(text, "Notify list");
    ASSERT_EQ(builtIns.GetCount(), 8);
    EXPECT_EQ(builtIns.GetCurSel(), 0);
    builtIns.GetLBText(7, text);
    EXPECT_EQ(text, "Digested by alien");
    page.DestroyWindow();
}

TEST_F(SoundSystemTest, AnEventOutsideTheTableIsABug)
{
    CSoundSystem sounds;
    m_boxes.ExpectBox(1);
    // The table has 13 events, numbered 0 to 12, so 13 is the first number outside it. The box has
    // to be announced beforehand, because an unexpected one fails the test.
    sounds.ClearEvent(13);
    ASSERT_EQ(m_boxes.Shown().size(), 1u);
    EXPECT_NE(m_boxes.Shown()[0].text.Find("SoundSystem.cpp"), -1);
}

}  // namespace
