/*
 * Builds the answers to CTCP queries and sends them as notices. CTCPReply gets the text from
 * CTCPReplyText, which uses CTCPTimeText for TIME, then checks the budget of automatic replies
 * before anything goes out. The text "!" is the sign between the two that a query gets no answer.
 */
#include "core/CTCPResponse.h"

#include "base/Clock.h"
#include "base/Time.h"
#include "core/GlobalState.h"
#include "core/ReplyBudget.h"
#include "core/ReportBug.h"
#include "core/ServerLine.h"
#include "core/UserPrefs.h"
#include "core/Utilities.h"

#include <chrono>

namespace {

// Caps how much of a PING argument is sent back, in characters.
constexpr int PingEchoLimit = 16;

const char* const Weekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const Months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Local time minus UTC, in minutes, for the moment `now`.
long OffsetMinutes(const CTime& local, time_t now)
{
    using namespace std::chrono;
    const sys_days day = year_month_day{year{local.GetYear()}, month{unsigned(local.GetMonth())},
                                        std::chrono::day{unsigned(local.GetDay())}};
    // The local date and time are counted as if they were UTC, so the difference from now is the
    // offset: 14:03:09 local at 13:03:09 UTC leaves 3600 seconds, or 60 minutes.
    const long long asUtc = day.time_since_epoch().count() * 86400LL + local.GetHour() * 3600LL +
                            local.GetMinute() * 60LL + local.GetSecond();
    return long((asUtc - (long long)now) / 60);
}

}  // namespace

CString CTCPTimeText(time_t now)
{
    const CTime local(now);
    const long offset = OffsetMinutes(local, now);
    // The sign is written apart from the digits, so hours and minutes are taken from the absolute
    // value: -210 minutes becomes "-0330".
    const long size = offset < 0 ? -offset : offset;
    CString zone;
    zone.Format("%c%02li%02li", offset < 0 ? '-' : '+', size / 60, size % 60);

    // CTime counts weekdays from 1 for Sunday and months from 1, while the tables start at 0. A
    // value outside a table is reported and leaves its name empty.
    const int weekday = local.GetDayOfWeek() - 1;
    const int month = local.GetMonth() - 1;
    const char* weekdayName = "";
    const char* monthName = "";
    if (weekday < 0 || weekday > 6)
        ReportBug("CTCPResponse", 111);
    else
        weekdayName = Weekdays[weekday];
    if (month < 0 || month > 11)
        ReportBug("CTCPResponse", 129);
    else
        monthName = Months[month];

    CString text;
    text.Format("%s, %02i %s %02i %02i:%02i:%02i %s", weekdayName, local.GetDay(), monthName, local.GetYear() % 100,
                local.GetHour(), local.GetMinute(), local.GetSecond(), zone);
    return text;
}

CString CTCPReplyText(const CString& command, const CString& argument)
{
    if (command.CompareNoCase("PING") == 0)
        return argument.Left(PingEchoLimit);
    if (command.CompareNoCase("VERSION") == 0)
        return CString("Kestrin 1.5") + " (Win32)";
    if (command.CompareNoCase("USERINFO") == 0) {
        const CUserPrefs* prefs = g_state.userPrefs;
        CString text;
        // Without loaded preferences the three fields are empty, but the reply is still made.
        text.Format("(Real name:%s Age:%s Sex:%s) ", prefs ? prefs->m_RealName : CString(),
                    prefs ? prefs->m_Age : CString(), prefs ? prefs->m_Sex : CString());
        return text;
    }
    if (command.CompareNoCase("CLIENTINFO") == 0)
        return "PING TIME VERSION USERINFO CLIENTINFO";
    if (command.CompareNoCase("TIME") == 0)
        return CTCPTimeText(GetWallTime());
    return "!";
}

void CTCPReply(const CString& nick, const CString& command, const CString& argument)
{
    const CString reply = CTCPReplyText(command, argument);
    // "!" is tested first, so a query without an answer takes nothing from the budget.
    if (reply == "!" || !AutomaticReplies().Take())
        return;
    // What others sent is repeated: it must not carry a line break with it.
    SendIRCLine("NOTICE " + FlattenReplyText(nick) + " :\x01" + FlattenReplyText(command) + " " +
                FlattenReplyText(reply) + "\x01");
}
