/*
 * Holds masks in the order they were added, without duplicates, because Add asks Contains first.
 */
#include "core/SilenceList.h"

#include <algorithm>

SilenceList g_silenceList;

BOOL SilenceList::Contains(const CString& mask) const
{
    return std::find(m_masks.begin(), m_masks.end(), mask) != m_masks.end();
}

void SilenceList::Add(const CString& mask)
{
    if (!Contains(mask))
        m_masks.push_back(mask);
}

void SilenceList::Remove(const CString& mask)
{
    std::erase(m_masks, mask);
}
