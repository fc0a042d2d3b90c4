#include "base/RegistryLock.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

RegistryLock::~RegistryLock()
{
    // Closing the descriptor releases the lock.
    if (m_fd >= 0) close(m_fd);
}

bool RegistryLock::Acquire(const std::string& path, std::chrono::milliseconds wait, bool create)
{
    m_lockPath = path + ".lock";
    m_waited = wait;
    m_fd = open(m_lockPath.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | (create ? O_CREAT : 0), 0600);
    if (m_fd < 0) {
        m_errno = errno;
        return false;
    }
    // A holder keeps it only while it writes one file; one that keeps it much
    // longer is stopped or stuck, and must not stop this copy for good.
    const auto deadline = std::chrono::steady_clock::now() + wait;
    auto pause = std::chrono::milliseconds(1);
    for (;;) {
        if (flock(m_fd, LOCK_EX | LOCK_NB) == 0) return true;
        if (errno != EWOULDBLOCK && errno != EINTR) break;
        if (std::chrono::steady_clock::now() >= deadline) {
            errno = ETIMEDOUT;
            break;
        }
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::milliseconds(50));
    }
    m_errno = errno;
    close(m_fd);
    m_fd = -1;
    return false;
}

std::string RegistryLock::Error() const
{
    if (m_errno == ETIMEDOUT)
        return "another program has held its lock file " + m_lockPath + " for " +
               std::to_string(std::chrono::duration_cast<std::chrono::seconds>(m_waited).count()) + " s";
    return "cannot open its lock file " + m_lockPath + ": " + std::strerror(m_errno);
}
