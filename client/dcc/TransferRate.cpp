/*
 * Turns successive transfer counts into a speed: 1000 at second 100 and 12000 at second 111 give
 * 11000 / 11 = 1000.
 */
#include "dcc/TransferRate.h"

void TransferRate::Sample(ULONGLONG count, ULONGLONG seconds)
{
    if (count == 0)
        return;
    if (!m_started) {
        m_started = true;
        m_lastCount = count;
        m_lastTime = seconds;
        return;
    }
    if (seconds < m_lastTime + SampleSeconds)
        return;
    const ULONGLONG elapsed = seconds - m_lastTime;
    // A count that went backwards gives 0, as the unsigned subtraction would wrap.
    m_rate = count >= m_lastCount ? LONGLONG((count - m_lastCount) / elapsed) : 0;
    m_lastCount = count;
    m_lastTime = seconds;
}
