// What the fixtures that run a real server program share: starting it on a free loopback port with
// its output in a log file, and ending it.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <sys/types.h>

// Starts argv[0] (a path) with stdin from /dev/null and stdout and stderr into logPath. The
// program ends when the test process does.
::testing::AssertionResult SpawnLogged(const std::vector<std::string>& argv, const std::string& logPath, pid_t& pid);

// Starts a server on a free loopback port and waits until it accepts connections there, for
// `limit` at most. spawn(port) starts the process, filling in pid; a server that exits because
// another process took the port meanwhile (log() says "Address already in use") is started
// again on another. A failure says why (without the log).
::testing::AssertionResult StartOnFreePort(const std::string& name,
                                           const std::function<::testing::AssertionResult(uint16_t port)>& spawn,
                                           const std::function<std::string()>& log, pid_t& pid, uint16_t& port,
                                           std::chrono::seconds limit);
// Spawns a server on the given port and waits (bounded) until it accepts connections there.
::testing::AssertionResult StartOnPort(const std::string& name, uint16_t port,
                                       const std::function<::testing::AssertionResult(uint16_t port)>& spawn,
                                       const std::function<std::string()>& log, pid_t& pid, std::chrono::seconds limit);

// Ends the process (SIGTERM, then SIGKILL after `limit`) and reaps it; pid becomes -1.
void EndProcess(pid_t& pid, std::chrono::milliseconds limit = std::chrono::seconds(5));
