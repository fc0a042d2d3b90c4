// What the fixtures that run a real server program share: a free loopback port, a look whether
// a port accepts connections, starting the program with its output in a log file, and ending it.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include <sys/types.h>

// A loopback port nobody listened on a moment ago; 0 when none could be found.
uint16_t FreeLoopbackPort();
// Whether something accepts connections on the loopback port.
bool AcceptsOnLoopback(uint16_t port);

// Starts argv[0] (a path) with stdin from /dev/null and stdout and stderr into logPath. The
// program ends when the test process does.
::testing::AssertionResult SpawnLogged(const std::vector<std::string>& argv, const std::string& logPath, pid_t& pid);

enum class ServerWait { ready, exited, timedOut };
// Waits until the started server accepts connections on the loopback port, it exits (pid becomes
// -1) or `limit` passes.
ServerWait WaitUntilListening(pid_t& pid, uint16_t port, std::chrono::milliseconds limit);

// Ends the process (SIGTERM, then SIGKILL after `limit`) and reaps it; pid becomes -1.
void EndProcess(pid_t& pid, std::chrono::milliseconds limit = std::chrono::seconds(5));
