// Any notice a bot (or someone posing as one) sends through the readers of the services
// windows: nothing may crash, the plain text keeps no formatting code and never grows, an INFO
// field has a trimmed, non-empty key, and the levels are the ones the pages know.
// Label: irc
#include "irc/ServicesReplies.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

bool IsFormatting(char c)
{
    return c == '\x02' || c == '\x03' || c == '\x0F' || c == '\x16' || c == '\x1D' || c == '\x1F';
}

bool Trimmed(const CString& text)
{
    return text.IsEmpty() || (text[0] != ' ' && text[text.GetLength() - 1] != ' ');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const CString received(std::string(reinterpret_cast<const char*>(data), size));
    const CString plain = ServicesReplies::Plain(received);
    if (plain.GetLength() > received.GetLength())
        std::abort();
    for (int i = 0; i < plain.GetLength(); ++i)
        if (IsFormatting(plain[i]))
            std::abort();
    CString key, value;
    if (ServicesReplies::InfoField(plain, key, value) && (key.IsEmpty() || !Trimmed(key) || !Trimmed(value)))
        std::abort();
    const int acc = ServicesReplies::AccLevel(plain);
    if (acc != ServicesReplies::kUnknownLevel && (acc < -9 || acc > 9))
        std::abort();
    const int status = ServicesReplies::StatusLevel(plain);
    if (status != ServicesReplies::kUnknownLevel && status != 0 && status != 1 && status != 2 && status != 5)
        std::abort();
    (void)ServicesReplies::LevelText(acc);
    (void)ServicesReplies::IsUnknownCommand(plain);
    CString entry, rest;
    if (ServicesReplies::ListEntry(plain, entry, rest) && entry.GetLength() > plain.GetLength())
        std::abort();
    return 0;
}
