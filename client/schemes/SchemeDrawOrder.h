// CSchemeDrawOrder: the drawable items in the order they are painted (the
// last on top), as item indices of the scheme. Only items listed are painted.
#pragma once

#include "base/String.h"

class CScheme;
class CSchemeDrawable;

class CSchemeDrawOrder {
public:
    enum { MaxCount = 128 };

    explicit CSchemeDrawOrder(CScheme* scheme) : m_scheme(scheme) {}
    CSchemeDrawOrder(const CSchemeDrawOrder&) = delete;
    CSchemeDrawOrder& operator=(const CSchemeDrawOrder&) = delete;

    int GetCount() const { return m_count; }
    // The item at a position, or null outside the order.
    CSchemeDrawable* GetItem(int position) const;
    int GetIndex(int position) const;

    // Appends the first drawable item of that name; FALSE when there is none
    // or the order is full.
    BOOL Add(const CString& name);
    void Remove(int position);
    void Swap(int a, int b);
    void Clear() { m_count = 0; }

    // Takes the positions of another scheme's order (same item indices).
    void CopyFrom(const CSchemeDrawOrder& other);
    // The scheme removed item index: later indices move down.
    void ItemRemoved(int index);

private:
    bool CheckPosition(int position) const;

    CScheme* m_scheme;
    int m_items[MaxCount] = {};
    int m_count = 0;
};
