// Runs a part of a test in a forked child process, for what must not touch the
// test process itself (a real display connection, say), and waits for it with
// a bound. The child's failures are printed by the child and reported here.
#pragma once

#include <gtest/gtest.h>

#include <functional>

// Success when the child ran `body` without a test failure and exited within
// `seconds`; a child that runs longer is killed and reported.
::testing::AssertionResult RunInChildProcess(const std::function<void()>& body, int seconds);
