// How many automatic replies may go to the server: a burst of a few, then one
// every two seconds. Other users cannot then make the client flood itself off
// the server, however many of them ask at once.
#pragma once

#include "base/Int64.h"
#include "base/Types.h"

class ReplyBudget {
public:
    static constexpr int Burst = 5;
    static constexpr ULONGLONG RefillMilliseconds = 2000;

    // TRUE when a reply may go now; it is then counted.
    BOOL Take();
    // A full budget again, as at the start of a connection.
    void Reset();

private:
    int m_tokens = Burst;
    bool m_started = false;
    ULONGLONG m_refilled = 0;  // tick count of the last refill
};

// The budget of the server connection's automatic replies.
ReplyBudget& AutomaticReplies();
