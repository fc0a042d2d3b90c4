// A program run in a process of its own, for tests that end it from outside: it is started with
// extra environment, waited for until it writes a given line on stdout, sent signals, and reaped
// within a bound (killed when it overruns).
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include <sys/types.h>

class OutsideProcess {
public:
    OutsideProcess() = default;
    ~OutsideProcess();
    OutsideProcess(const OutsideProcess&) = delete;
    OutsideProcess& operator=(const OutsideProcess&) = delete;

    // Starts the program with the arguments; the variables are set (or, given as "", removed)
    // on top of this process's environment. Its stderr stays ours.
    ::testing::AssertionResult Start(const std::string& program, const std::vector<std::string>& arguments,
                                     const std::map<std::string, std::string>& environment);
    // Waits until the program has written this line on stdout.
    ::testing::AssertionResult WaitForLine(const std::string& line, int seconds);
    void Signal(int signal);
    // Success when the program exited by itself with the code within the time; a program still
    // running then is killed and reported.
    ::testing::AssertionResult ExitsWith(int code, int seconds);
    // The process's id (-1 before Start).
    pid_t Pid() const { return m_pid; }

private:
    pid_t m_pid = -1;
    int m_stdout = -1;
    std::string m_read;
};
