/*
 * Reads DCC arguments piece by piece: ParseResume checks the subcommand, cuts words off the front
 * with TakeWord, then hands the digits to the two number parsers.
 */
#include "irc/DCCArguments.h"

#include <climits>
#include <cstring>

bool TakeWord(CString& text, CString& word)
{
    const int blank = text.Find(' ');
    if (blank < 0)
        return false;
    word = text.Left(blank);
    text = text.Mid(blank + 1);
    return true;
}

bool ParseDCCPort(const CString& text, WORD& port)
{
    // At most five digits keep value at 99999 or less, so the int cannot overflow before the range
    // test.
    if (text.IsEmpty() || text.GetLength() > 5)
        return false;
    int value = 0;
    for (char ch : text.view()) {
        if (ch < '0' || ch > '9')
            return false;
        value = value * 10 + (ch - '0');
    }
    if (value < 1 || value > 65535)
        return false;
    port = static_cast<WORD>(value);
    return true;
}

bool ParseDCCNumber(const CString& text, LONGLONG& value)
{
    LONGLONG v = 0;
    int digits = 0;
    for (char ch : text.view()) {
        if (ch < '0' || ch > '9')
            break;
        // Tested before multiplying, since signed overflow is undefined: after 922337203685477580
        // a 7 still fits, an 8 does not.
        if (v > (LLONG_MAX - (ch - '0')) / 10)
            return false;
        v = v * 10 + (ch - '0');
        ++digits;
    }
    if (digits == 0)
        return false;
    value = v;
    return true;
}

bool ParseResume(const CString& args, const char* word, CString& filename, WORD& port, LONGLONG& position)
{
    const int length = int(std::strlen(word));
    if (args.Left(length).CompareNoCase(word) != 0)
        return false;
    CString rest = args.Mid(length + 1);
    CString portText;
    if (!TakeWord(rest, filename) || !TakeWord(rest, portText))
        return false;
    CString positionText;
    // With no further blank the position is all that is left; otherwise the words after it are
    // ignored.
    if (!TakeWord(rest, positionText))
        positionText = rest;
    // On FALSE, filename and port may already have been overwritten.
    return ParseDCCPort(portText, port) && ParseDCCNumber(positionText, position);
}
