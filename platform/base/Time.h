// CTime: a moment in seconds since 1970, read in the local time zone.
#pragma once

#include "base/String.h"

#include <ctime>

class CTime {
public:
    CTime() = default;
    CTime(time_t time) : m_time(time) {}

    // The wall clock (ClockForTests drives it in tests).
    static CTime GetCurrentTime();

    time_t GetTime() const { return m_time; }
    int GetYear() const;
    int GetMonth() const;      // 1-12
    int GetDay() const;        // 1-31
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;
    int GetDayOfWeek() const;  // 1 = Sunday ... 7 = Saturday

    // strftime directives, with English day and month names whatever the
    // process locale is.
    CString Format(LPCTSTR format) const;

    friend bool operator==(const CTime& a, const CTime& b) { return a.m_time == b.m_time; }
    friend bool operator!=(const CTime& a, const CTime& b) { return a.m_time != b.m_time; }
    friend bool operator<(const CTime& a, const CTime& b) { return a.m_time < b.m_time; }

private:
    tm Local() const;

    time_t m_time = 0;
};
