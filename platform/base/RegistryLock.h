// The lock that copies of the program sharing a settings folder take around
// each save of a settings file: flock on "<file>.lock" beside it. A writer
// holds it from before its temporary file is made until the new file is in
// place, so whoever holds it knows that no temporary file of that settings file
// belongs to a live writer. The lock file stays: removing it would let two
// copies each lock a file of their own.
#pragma once

#include <chrono>
#include <string>

class RegistryLock {
public:
    RegistryLock() = default;
    ~RegistryLock();
    RegistryLock(const RegistryLock&) = delete;
    RegistryLock& operator=(const RegistryLock&) = delete;

    // Waits at most `wait` for the lock of the settings file at path. With
    // create, a missing lock file is made. False when it was not had, with the
    // reason in Error() (and ETIMEDOUT in Errno() when another holder kept it).
    bool Acquire(const std::string& path, std::chrono::milliseconds wait, bool create);
    int Errno() const { return m_errno; }
    std::string Error() const;

private:
    std::string m_lockPath;
    std::chrono::milliseconds m_waited{0};
    int m_fd = -1;
    int m_errno = 0;
};
