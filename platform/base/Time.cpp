#include "base/Time.h"

#include "base/Clock.h"

#include <locale.h>

#include <string>

namespace {

// strftime with the "C" locale, so names stay English under any LC_TIME.
locale_t ClassicLocale()
{
    static const locale_t classic = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return classic;
}

}  // namespace

CTime CTime::GetCurrentTime()
{
    return CTime(GetWallTime());
}

tm CTime::Local() const
{
    tm parts{};
    localtime_r(&m_time, &parts);
    return parts;
}

int CTime::GetYear() const { return Local().tm_year + 1900; }
int CTime::GetMonth() const { return Local().tm_mon + 1; }
int CTime::GetDay() const { return Local().tm_mday; }
int CTime::GetHour() const { return Local().tm_hour; }
int CTime::GetMinute() const { return Local().tm_min; }
int CTime::GetSecond() const { return Local().tm_sec; }
int CTime::GetDayOfWeek() const { return Local().tm_wday + 1; }

CString CTime::Format(LPCTSTR format) const
{
    if (!format || !*format) return CString();
    const tm parts = Local();
    // strftime gives 0 both for an empty result and for a full buffer: grow a
    // few times, then take the result as empty.
    for (std::size_t size = 128; size <= 65536; size *= 4) {
        std::string buffer(size, '\0');
        const std::size_t length = strftime_l(buffer.data(), size, format, &parts, ClassicLocale());
        if (length > 0) {
            buffer.resize(length);
            return CString(std::move(buffer));
        }
    }
    return CString();
}
