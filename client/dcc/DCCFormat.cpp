/*
 * Turns byte counts and second counts into short display texts with integer arithmetic only.
 */
#include "dcc/DCCFormat.h"

CString FormatSize(ULONGLONG bytes)
{
    const ULONGLONG kb = bytes / 1024;
    CString text;
    // 1536000 bytes give kb 1500, one whole MB and (1500 % 1024) * 100 / 1024 = 46, so "1.46 MB".
    if (kb >= 512)
        text.Format("%llu.%02llu MB", (unsigned long long)(bytes / 1048576), (unsigned long long)((kb % 1024) * 100 / 1024));
    else
        text.Format("%llu.%01llu KB", (unsigned long long)kb, (unsigned long long)((bytes % 1024) * 10 / 1024));
    return text;
}

CString FormatDuration(ULONGLONG seconds)
{
    CString text;
    if (seconds <= 90) {
        text.Format("%llu seconds", (unsigned long long)seconds);
        return text;
    }
    // Adding 30 rounds to the nearest minute: 5430 seconds give 91, shown as "1 hour 31 mins".
    const ULONGLONG minutes = (seconds + 30) / 60;
    if (minutes <= 90)
        text.Format("%llu minutes", (unsigned long long)minutes);
    else if (minutes >= 120)
        text.Format("%llu hours %llu mins", (unsigned long long)((seconds + 30) / 3600), (unsigned long long)(minutes % 60));
    else
        text.Format("1 hour %llu mins", (unsigned long long)(minutes % 60));
    return text;
}
