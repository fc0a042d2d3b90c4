// CSchemeAction: what a hot spot does when it is clicked.
#pragma once

#include "schemes/SchemeItem.h"

class COutputWnd;

class CSchemeAction : public CSchemeItem {
public:
    using CSchemeItem::CSchemeItem;

    // pane: the text pane whose hot spot was clicked.
    virtual void Run(COutputWnd* pane) const = 0;
};
