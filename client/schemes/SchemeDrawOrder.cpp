/*
 * Keeps a packed array of item indices, valid from 0 to m_count - 1, and turns them into drawables
 * through the owning scheme. Lookups and edits by position go through CheckPosition, which reports
 * a bad one.
 */
#include "schemes/SchemeDrawOrder.h"

#include "core/ReportBug.h"
#include "schemes/Scheme.h"
#include "schemes/SchemeDrawable.h"

#include <algorithm>
#include <utility>

bool CSchemeDrawOrder::CheckPosition(int position) const
{
    if (position >= 0 && position < m_count)
        return true;
    ReportBug(__FILE__, __LINE__);
    return false;
}

CSchemeDrawable* CSchemeDrawOrder::GetItem(int position) const
{
    return CheckPosition(position) ? m_scheme->GetItemOf<CSchemeDrawable>(m_items[position]) : nullptr;
}

int CSchemeDrawOrder::GetIndex(int position) const
{
    return CheckPosition(position) ? m_items[position] : -1;
}

BOOL CSchemeDrawOrder::Add(const CString& name)
{
    // Searching by kind as well as name passes over a sound or action with the same name.
    const int index = m_scheme->FindItemOf<CSchemeDrawable>(name);
    if (index < 0)
        return FALSE;
    if (m_count >= MaxCount) {
        ReportBug(__FILE__, __LINE__);
        return FALSE;
    }
    m_items[m_count++] = index;
    return TRUE;
}

void CSchemeDrawOrder::Remove(int position)
{
    if (!CheckPosition(position))
        return;
    std::copy(m_items + position + 1, m_items + m_count, m_items + position);
    --m_count;
}

void CSchemeDrawOrder::Swap(int a, int b)
{
    if (CheckPosition(a) && CheckPosition(b))
        std::swap(m_items[a], m_items[b]);
}

void CSchemeDrawOrder::CopyFrom(const CSchemeDrawOrder& other)
{
    // m_scheme is left alone, so the copied indices now refer to this order's own scheme.
    std::copy(other.m_items, other.m_items + other.m_count, m_items);
    m_count = other.m_count;
}

void CSchemeDrawOrder::ItemRemoved(int index)
{
    for (int position = 0; position < m_count; ++position) {
        if (m_items[position] == index) {
            // The item should have left the order first.
            ReportBug(__FILE__, __LINE__);
            // Remove moves the next entry into this position, so step back to test it too.
            Remove(position--);
        } else if (m_items[position] > index) {
            // When item 3 goes, an order of 4, 2, 5 becomes 3, 2, 4.
            --m_items[position];
        }
    }
}
