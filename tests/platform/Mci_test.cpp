/*
 * Checks the text commands that open, seek, play, stop and close MIDI tunes under an alias. Each
 * command goes through mciSendString to the null audio device, which records what it was asked to
 * play, so the tests compare names and sizes instead of sound. Open aliases outlast a single
 * command and are shared by the whole process, so the fixture closes them after each test.
 */
#include "media/AudioDevice.h"
#include "media/Mci.h"
#include "media/NullAudio.h"

#include "support/TempDir.h"
#include "support/WaveImage.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Gives an empty string when the error has no text. The bracketed detail is not part of the
// number, so ask before sending another command.
std::string ErrorString(MCIERROR error)
{
    char text[256];
    return mciGetErrorString(error, text, sizeof text) ? text : "";
}

class MciTest : public testing::Test {
protected:
    // The folder and files are written in a case that the commands below often do not repeat, and
    // the folder is made current because the commands use relative names.
    MciTest()
    {
        dir.Write("Tunes/Song One.mid", MakeMidi());
        dir.Write("Tunes/second.mid", MakeMidi() + "trailing");
        dir.Write("Tunes/fake.mid", "RIFF, not a tune");
        dir.MakeCurrent();
    }
    // Runs before the members are destroyed, so no tune is still open when the folder object goes.
    ~MciTest() override { mciSendString("close all", nullptr, 0, nullptr); }

    // Selecting the device anew for each test also undoes a test that chose another one. The cast
    // throws if the selected device is not a NullAudio.
    NullAudio& device = dynamic_cast<NullAudio&>(SelectAudioDevice("null"));
    TempDir dir;
};

}  // namespace

TEST_F(MciTest, OpensAndPlaysTunesTheWayTheSoundSystemSendsThem)
{
    // Filled beforehand, so the check for an empty answer proves that the command cleared it.
    char answer[32] = "x";
    EXPECT_EQ(mciSendString("close tune", nullptr, 0, nullptr), MCIERR_INVALID_DEVICE_NAME);
    // The unquoted file name holds a space, so it has to run on up to the word type.
    EXPECT_EQ(mciSendString("open tunes\\song one.mid type sequencer alias tune wait", answer, sizeof answer, nullptr),
              0u);
    EXPECT_STREQ(answer, "");
    EXPECT_EQ(mciSendString("seek tune to start wait", nullptr, 0, nullptr), 0u);
    EXPECT_EQ(mciSendString("play tune", nullptr, 0, nullptr), 0u);

    // A new tune: close the old alias, open the new one under it.
    EXPECT_EQ(mciSendString("close tune", nullptr, 0, nullptr), 0u);
    // Quotes around the name, and keywords and aliases in another case, are accepted too.
    EXPECT_EQ(mciSendString("OPEN \"Tunes/second.mid\" TYPE Sequencer ALIAS Tune", nullptr, 0, nullptr), 0u);
    EXPECT_EQ(mciSendString("play TUNE", nullptr, 0, nullptr), 0u);
    EXPECT_EQ(mciSendString("stop tune", nullptr, 0, nullptr), 0u);

    const std::vector<PlayedSound> played = device.Played();
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[0].source, SoundSource::Midi);
    // The device is given the name as the command spelled it, not as it is on disk.
    EXPECT_EQ(played[0].name, "tunes\\song one.mid");
    EXPECT_EQ(played[0].bytes, MakeMidi().size());
    EXPECT_EQ(played[1].name, "Tunes/second.mid");
    // The 8 extra bytes are the word trailing after the tune: the file is passed on whole.
    EXPECT_EQ(played[1].bytes, MakeMidi().size() + 8);
}

TEST_F(MciTest, BadCommandsFailWithTheirReason)
{
    // Holds the alias that the duplicate, wait and seek cases need in order to reach their own
    // errors.
    ASSERT_EQ(mciSendString("open tunes\\second.mid type sequencer alias tune", nullptr, 0, nullptr), 0u);
    struct Case {
        const char* command;
        MCIERROR error;
        const char* reason;  // in the error string
    } cases[] = {
        {"", MCIERR_UNRECOGNIZED_COMMAND, "not known"},
        {"record tune", MCIERR_UNRECOGNIZED_COMMAND, "(record)"},
        {"open tunes\\second.mid alias tune", MCIERR_DUPLICATE_ALIAS, "already open"},
        {"open missing.mid alias other", MCIERR_FILE_NOT_FOUND, "(missing.mid)"},
        {"open tunes alias other", MCIERR_FILE_NOT_FOUND, nullptr},  // a folder
        {"open tunes\\fake.mid alias other", MCIERR_INVALID_FILE, "not a MIDI file"},
        {"open tunes\\second.mid type waveaudio alias other", MCIERR_UNSUPPORTED_DEVICE, "waveaudio"},
        {"open tunes\\second.mid alias", MCIERR_MISSING_PARAMETER, nullptr},
        {"open", MCIERR_MISSING_PARAMETER, nullptr},
        {"play", MCIERR_MISSING_PARAMETER, nullptr},
        {"play other", MCIERR_INVALID_DEVICE_NAME, "(other)"},
        {"play tune wait", MCIERR_UNRECOGNIZED_KEYWORD, "(wait)"},
        {"seek tune to end", MCIERR_UNRECOGNIZED_KEYWORD, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        const MCIERROR error = mciSendString(c.command, nullptr, 0, nullptr);
        EXPECT_EQ(error, c.error);
        if (c.reason) {
            EXPECT_NE(ErrorString(error).find(c.reason), std::string::npos) << ErrorString(error);
        }
    }
    // None of them disturbed the open tune.
    EXPECT_EQ(mciSendString("play tune", nullptr, 0, nullptr), 0u);
    // One entry, from the play just above: no failed command reached the device.
    EXPECT_EQ(device.Played().size(), 1u);
    EXPECT_FALSE(mciGetErrorString(0, nullptr, 0));
}

TEST_F(MciTest, WithoutAMidiDeviceOpenFailsTruthfully)
{
    SelectAudioDevice("none");
    // The same file opens in the other tests, so only the missing device can be the cause.
    const MCIERROR error = mciSendString("open tunes\\second.mid type sequencer alias tune wait", nullptr, 0, nullptr);
    EXPECT_EQ(error, MCIERR_NO_DEVICE);
    EXPECT_NE(ErrorString(error).find("no MIDI device"), std::string::npos) << ErrorString(error);
    // Nothing was opened: the sound system's next steps fail too.
    EXPECT_EQ(mciSendString("play tune", nullptr, 0, nullptr), MCIERR_INVALID_DEVICE_NAME);
}
