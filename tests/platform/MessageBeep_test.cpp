/*
 * Plays a message beep on the null audio device and checks the sound it recorded, then checks that
 * the beep fails when no device is selected.
 */
#include "media/AudioDevice.h"
#include "media/MessageBeep.h"
#include "media/NullAudio.h"

#include <gtest/gtest.h>

TEST(MessageBeep, PlaysAShortToneOnTheDevice)
{
    auto& device = dynamic_cast<NullAudio&>(SelectAudioDevice("null"));
    EXPECT_TRUE(MessageBeep(UINT(-1)));
    const std::vector<PlayedSound> played = device.Played();
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].name, "MessageBeep");
    EXPECT_EQ(played[0].format, (WaveFormat{1, 11025, 8}));
    EXPECT_GT(played[0].bytes, 0u);
    EXPECT_FALSE(played[0].waited);
}

TEST(MessageBeep, FailsWithoutADevice)
{
    SelectAudioDevice("none");
    EXPECT_FALSE(MessageBeep(UINT(-1)));
    // The selection is shared, so the null device is put back.
    SelectAudioDevice("null");
}
