/*
 * Starts short idle timeouts and pumps messages until a callback sets the value the test waits
 * for. To show that a callback stays away or runs only once, a second, longer timeout marks a
 * point well after it was due.
 */
#include "FakeNetworkWindow.h"

#include "core/IdleTimeout.h"
#include "support/Pump.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(IdleTimeout, FiresOnceAndMayDeleteItsOwner)
{
    FakeNetworkWindow network;
    struct Owner {
        IdleTimeout timeout;
    };
    int fired = 0;
    auto* owner = new Owner;
    // The callback deletes the timeout that is calling it, so firing must not touch the object
    // after the callback returns.
    owner->timeout.Start(10, [&] {
        ++fired;
        delete owner;
    });
    IdleTimeout later;
    bool laterFired = false;
    later.Start(60, [&] { laterFired = true; });
    ASSERT_TRUE(PumpUntil([&] { return laterFired; }));
    EXPECT_EQ(fired, 1);
}

TEST(IdleTimeout, StoppedOrGoneItNeverFires)
{
    FakeNetworkWindow network;
    bool stoppedFired = false, goneFired = false, laterFired = false;
    IdleTimeout stopped;
    stopped.Start(10, [&] { stoppedFired = true; });
    stopped.Stop();
    {
        IdleTimeout gone;
        // Leaving the block destroys the timeout while it is still pending, which has to cancel it
        // just as Stop does.
        gone.Start(10, [&] { goneFired = true; });
    }
    IdleTimeout later;
    later.Start(60, [&] { laterFired = true; });
    ASSERT_TRUE(PumpUntil([&] { return laterFired; }));
    EXPECT_FALSE(stoppedFired);
    EXPECT_FALSE(goneFired);
}

TEST(IdleTimeout, RestartingPutsTheDeadlineOff)
{
    FakeNetworkWindow network;
    int fired = 0;
    IdleTimeout timeout;
    timeout.Start(10, [&] { fired = 1; });
    // Replaces the callback as well as the deadline: the wait ends at the first one to run, and
    // that must be the second.
    timeout.Start(10, [&] { fired = 2; });
    ASSERT_TRUE(PumpUntil([&] { return fired != 0; }));
    EXPECT_EQ(fired, 2);
    EXPECT_FALSE(timeout.IsRunning());
}

}  // namespace
