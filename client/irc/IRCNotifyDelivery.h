// IRCNotifyDelivery: the cursor of one message's delivery, every matching
// request from the tree's root to the message's node, highest priority first.
#pragma once

#include "base/Types.h"

#include <vector>

class IRCNotifyDelivery {
public:
    struct Entry {
        HWND target;
        int priority;
        int id;
    };

    // The id of the request being served: the entry just before the position.
    int CurrentId() const { return m_position > 0 ? m_entries[m_position - 1].id : 0; }

    // Index of the next entry to serve.
    int m_position = 0;
    // Copies of target, priority and id: requests added or removed during the
    // delivery do not change it.
    std::vector<Entry> m_entries;
};
