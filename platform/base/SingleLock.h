// CSingleLock: holds a CCriticalSection for a scope; unlocks when destroyed.
#pragma once

#include "base/CriticalSection.h"

class CSingleLock {
public:
    explicit CSingleLock(CCriticalSection* section, BOOL initialLock = FALSE) : m_section(section)
    {
        if (initialLock) Lock();
    }
    // Does nothing if the lock was not taken or was already released, so an early Unlock is not
    // repeated here.
    ~CSingleLock() { Unlock(); }
    CSingleLock(const CSingleLock&) = delete;
    CSingleLock& operator=(const CSingleLock&) = delete;

    BOOL Lock()
    {
        // A repeated call while held returns TRUE without entering the section again, so a single
        // Unlock balances it; a null section gives FALSE.
        if (!m_section || m_locked) return m_locked;
        m_locked = m_section->Lock();
        return m_locked;
    }
    BOOL Unlock()
    {
        if (!m_locked) return FALSE;
        m_locked = FALSE;
        return m_section->Unlock();
    }
    BOOL IsLocked() const { return m_locked; }

private:
    CCriticalSection* m_section;
    BOOL m_locked = FALSE;
};
