// The process's audio device: its output is opened on a thread of its own after start-up, and a
// device replaced meanwhile is not freed under that thread.
#include "media/AudioDevice.h"
#include "media/NullAudio.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace {

bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::yield();
    }
    return true;
}

// A sound server slow to answer keeps the opening thread in the device; a test that chooses
// another device then (every main frame test does) must not free the one being asked.
TEST(AudioDevice, ADeviceBeingOpenedIsNotReplacedUnderItsThread)
{
    SelectAudioDevice("null");
    NullAudio::HoldOutputQuestions(true);
    PrepareAudioDevice();
    ASSERT_TRUE(WaitUntil([&] { return NullAudio::WaitingQuestions() == 1; }, std::chrono::seconds(10)))
        << "the output is not asked for on a thread";

    std::atomic<bool> replaced{false};
    std::thread replace([&] {
        SelectAudioDevice("null");
        replaced = true;
    });
    // Replacing waits for the question to be answered (the sanitizer sees any use after a free).
    EXPECT_FALSE(WaitUntil([&] { return replaced.load(); }, std::chrono::milliseconds(300)));
    NullAudio::HoldOutputQuestions(false);
    replace.join();
    EXPECT_TRUE(replaced);
    EXPECT_EQ(GetAudioDevice().Name(), std::string("null"));
}

}  // namespace
