/*
 * Reads the services bots' answers by searching for fixed phrases and cutting lines at colons and
 * blanks. Plain takes the formatting codes out, and the other functions expect text that has been
 * through it, since they do not strip anything but blanks themselves. The level functions turn an
 * answer into a number, which LevelText turns into the text to show.
 */
#include "irc/ServicesReplies.h"

#include "irc/ColourCodes.h"

namespace ServicesReplies {

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

CString Trimmed(CString text)
{
    text.TrimLeft(" \t");
    text.TrimRight(" \t");
    return text;
}

}  // namespace

bool Has(const CString& text, const char* words)
{
    return text.Find(words) >= 0;
}

CString Plain(const CString& text)
{
    CString plain = text;
    // Colour codes go first, together with their numbers; the loop then drops the codes that are
    // single characters.
    StripColourCodes(plain);
    CString out;
    for (int i = 0; i < plain.GetLength(); ++i) {
        const char c = plain[i];
        // Bold, italic, reset, reverse, underline.
        if (c == '\x02' || c == '\x1D' || c == '\x0F' || c == '\x16' || c == '\x1F')
            continue;
        out += c;
    }
    return out;
}

bool InfoField(const CString& text, CString& key, CString& value)
{
    const int colon = text.Find(':');
    // This covers both no colon (-1) and a colon at the start (0). Only the first colon splits, so
    // "Time: 12:30" gives the value "12:30".
    if (colon <= 0)
        return false;
    key = Trimmed(text.Left(colon));
    if (key.IsEmpty())
        return false;
    value = Trimmed(text.Mid(colon + 1));
    return true;
}

int AccLevel(const CString& text)
{
    CString plain = text;
    plain.TrimRight(" \t");
    // Without a blank this is -1, and Mid(0) then takes the whole text. "ACC -1" gives -1, while
    // "ACC 12" is unknown because only one digit is accepted.
    const int blank = plain.ReverseFind(' ');
    const CString last = plain.Mid(blank + 1);
    if (last.GetLength() == 1 && IsDigit(last[0]))
        return last[0] - '0';
    if (last.GetLength() == 2 && last[0] == '-' && IsDigit(last[1]))
        return -(last[1] - '0');
    return kUnknownLevel;
}

int StatusLevel(const CString& text)
{
    if (text.Find("is the founder of") >= 0)
        return 5;
    if (text.Find("privilege SOP") >= 0)
        return 2;
    if (text.Find("privilege AOP") >= 0)
        return 1;
    if (text.Find("has no access") >= 0 || text.Find("Access denied.") >= 0)
        return 0;
    return kUnknownLevel;
}

bool IsUnknownCommand(const CString& text)
{
    return text.Find("Unknown command") >= 0;
}

const char* LevelText(int level)
{
    switch (level) {
    case -1: return "AKICKed";
    case 0: return "Normal";
    case 1: return "AOP";
    case 2: return "SOP";
    case 3: return "(no ID)";
    // Level 4 is shown like 5, though StatusLevel never returns it.
    case 4:
    case 5: return "Founder,ID";
    default: return nullptr;
    }
}

bool ListEntry(const CString& text, CString& key, CString& rest)
{
    CString line = text;
    line.TrimLeft(" \t");
    if (line.IsEmpty() || !IsDigit(line[0]))
        return false;
    int at = 0;
    // For "12. *!*@host spam" the number ends at 3 and the entry starts at 4, giving the key
    // "*!*@host" and the rest "spam". A number with nothing after it leaves the key empty and is
    // refused.
    while (at < line.GetLength() && !IsBlank(line[at]))
        ++at;
    // "12." as some bots number their lines, then the blanks before the entry.
    while (at < line.GetLength() && IsBlank(line[at]))
        ++at;
    const CString entry = line.Mid(at);
    int end = 0;
    while (end < entry.GetLength() && !IsBlank(entry[end]))
        ++end;
    key = entry.Left(end);
    if (key.IsEmpty())
        return false;
    rest = Trimmed(entry.Mid(end));
    return true;
}

}  // namespace ServicesReplies
