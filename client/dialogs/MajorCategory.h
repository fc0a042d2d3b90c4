// MajorCategory: one node of the category tree that the join window's "Help channels" page
// shows: a category, a subcategory or a channel (whose name begins with "#").
#pragma once

#include "base/String.h"

#include <vector>

struct MajorCategory {
    std::vector<MajorCategory> children;  // in file order; none for a channel
    CString name;
    CString description;  // a channel's one line; empty for categories
    int icon = -1;        // index in the icon store; -1: the blank picture
};
