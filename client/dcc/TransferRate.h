// The speed of a transfer, measured over samples at least 11 seconds apart: a count that does
// not move over such a span gives a rate of 0, which the window shows as "Stalled".
#pragma once

#include "base/Int64.h"

class TransferRate {
public:
    static constexpr ULONGLONG SampleSeconds = 11;

    // The transfer's count at a moment (in whole seconds of any steady clock). A count of 0
    // changes nothing: the transfer has not begun.
    void Sample(ULONGLONG count, ULONGLONG seconds);
    // Bytes per second; -1 until a span has been measured.
    LONGLONG Get() const { return m_rate; }

private:
    LONGLONG m_rate = -1;
    ULONGLONG m_lastCount = 0;
    ULONGLONG m_lastTime = 0;
    bool m_started = false;
};
