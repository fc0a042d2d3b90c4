// CSchemeMargins: the box text is laid out in, and two indents from its left
// edge: where a line's first row starts and where its continuation rows start.
#pragma once

#include "schemes/SchemePlacement.h"

class CSchemeMargins {
public:
    CSchemePlacement& GetTopLeft() { return m_topLeft; }
    CSchemePlacement& GetBottomRight() { return m_bottomRight; }
    const CSchemePlacement& GetTopLeft() const { return m_topLeft; }
    const CSchemePlacement& GetBottomRight() const { return m_bottomRight; }
    // The first-row indent and the continuation-row indent, in pixels.
    int GetExtraValue1() const { return m_firstIndent; }
    int GetExtraValue2() const { return m_continuationIndent; }
    void SetExtraValues(int firstIndent, int continuationIndent)
    {
        m_firstIndent = firstIndent;
        m_continuationIndent = continuationIndent;
    }

    friend bool operator==(const CSchemeMargins&, const CSchemeMargins&) = default;

private:
    CSchemePlacement m_topLeft{8, 0, 0, 8, 0, 0};
    CSchemePlacement m_bottomRight{-8, 256, 0, -8, 0, 256};
    int m_firstIndent = 0;
    int m_continuationIndent = 32;
};
