// The masks sent to the server with "SILENCE +" during this connection, so
// that each goes only once. Emptied when a connection starts and when it ends.
#pragma once

#include "base/String.h"

#include <vector>

class SilenceList {
public:
    BOOL Contains(const CString& mask) const;
    void Add(const CString& mask);
    void Remove(const CString& mask);
    void Clear() { m_masks.clear(); }
    const std::vector<CString>& Masks() const { return m_masks; }

private:
    std::vector<CString> m_masks;
};

extern SilenceList g_silenceList;
