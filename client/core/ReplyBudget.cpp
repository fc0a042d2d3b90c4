/*
 * Limits automatic replies with tokens: Take first adds those earned since the last refill, then
 * spends one or refuses.
 */
#include "core/ReplyBudget.h"

#include "base/Clock.h"
#include "base/Time.h"

BOOL ReplyBudget::Take()
{
    const ULONGLONG now = GetTickCount64();
    if (!m_started) {
        m_started = true;
        m_refilled = now;
    } else if (now - m_refilled >= RefillMilliseconds) {
        const ULONGLONG earned = (now - m_refilled) / RefillMilliseconds;
        m_tokens = earned >= ULONGLONG(Burst - m_tokens) ? Burst : m_tokens + int(earned);
        // Only whole periods are used up: after 5000 ms two tokens are earned and 1000 ms count
        // towards the next.
        m_refilled += earned * RefillMilliseconds;
    }
    if (m_tokens == 0)
        return FALSE;
    --m_tokens;
    return TRUE;
}

void ReplyBudget::Reset()
{
    m_tokens = Burst;
    m_started = false;
}

ReplyBudget& AutomaticReplies()
{
    static ReplyBudget budget;
    return budget;
}
