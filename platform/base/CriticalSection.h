// CCriticalSection: a lock that the thread holding it may take again.
#pragma once

#include "base/Types.h"

#include <mutex>

class CCriticalSection {
public:
    BOOL Lock()
    {
        m_mutex.lock();
        return TRUE;
    }
    BOOL Unlock()
    {
        m_mutex.unlock();
        return TRUE;
    }

private:
    std::recursive_mutex m_mutex;
};
