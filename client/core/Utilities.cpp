/*
 * Gathers helpers for sending lines to the network window, reading and writing packed module data,
 * and parsing or matching text. The packed readers build on one another: ReadPackedString relies
 * on ReadPackedCount, which relies on ReadPackedInt, and each throws the same CString when the
 * file runs short. The text helpers instead report unusable input through their result, either a
 * fixed value or the text unchanged.
 */
#include "core/Utilities.h"

#include "base/Cp1252.h"
#include "base/File.h"
#include "base/LastError.h"
#include "base/Time.h"
#include "core/GlobalState.h"
#include "core/PrivateMessages.h"
#include "core/TextSearch.h"
#include "ui/WindowApi.h"
#include "ui/MessageBox.h"
#include "ui/MessageLoop.h"
#include "ui/WinApp.h"
#include "ui/Wnd.h"

#include <climits>

// While this is empty, StripPrefix returns paths unchanged.
CString g_programFolder;

void SendIRCLine(const CString& line)
{
    // The network window owns and frees the string once it has the message.
    if (!IsWindow(g_state.networkWnd))
        return;
    ::SendMessage(g_state.networkWnd, UM_SendLine, 0, reinterpret_cast<LPARAM>(new CString(line)));
}

void ShowLastError()
{
    // The error code is fetched before any other call, because later system calls may overwrite
    // it.
    CString text = GetErrorText(GetLastError());
    CWnd* main = AfxGetMainWnd();
    MessageBox(main ? main->GetSafeHwnd() : nullptr, text, "GetLastError", MB_OK | MB_ICONINFORMATION);
}

namespace {

const char* const UnexpectedEnd = "Unexpected end of file when loading a module.";

}  // namespace

int ReadPackedInt(CFile& file)
{
    unsigned char bytes[4];
    if (file.Read(bytes, 4) != 4)
        throw CString(UnexpectedEnd);
    // Low byte first, whatever the machine's own order: 2C 01 00 00 gives 300. Widening to
    // unsigned before the shift keeps the top byte from being shifted into a sign bit.
    return int32_t(uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24);
}

void WritePackedInt(CFile& file, int value)
{
    uint32_t v = uint32_t(value);
    unsigned char bytes[4] = {BYTE(v), BYTE(v >> 8), BYTE(v >> 16), BYTE(v >> 24)};
    file.Write(bytes, 4);
}

// Checks a count against the bytes left after it, each item needing at least itemBytes. With 10
// bytes left and 4 per item, 2 passes and 3 throws, before the caller allocates for it.
int ReadPackedCount(CFile& file, ULONGLONG itemBytes)
{
    int n = ReadPackedInt(file);
    ULONGLONG length = file.GetLength();
    ULONGLONG position = file.GetPosition();
    // A position past the end gives 0 here; the unsigned subtraction would wrap to a huge number.
    ULONGLONG remaining = position < length ? length - position : 0;
    if (n < 0 || ULONGLONG(n) * itemBytes > remaining)
        throw CString(UnexpectedEnd);
    return n;
}

void ReadPackedString(CFile& file, CString& out)
{
    // A length the file cannot supply is damage, not a reason to allocate.
    int length = ReadPackedCount(file, 1);
    std::string text(size_t(length), '\0');
    if (length > 0 && file.Read(text.data(), UINT(length)) != UINT(length))
        throw CString(UnexpectedEnd);
    out = CString(std::move(text));
}

void WritePackedString(CFile& file, const CString& text)
{
    WritePackedInt(file, text.GetLength());
    if (text.GetLength() > 0)
        file.Write(text.c_str(), UINT(text.GetLength()));
}

BOOL WildcardMatch(const CString& text, const CString& pattern)
{
    return WildcardMatchPart(text.view(), pattern.view());
}

BOOL WildcardMatchPart(std::string_view text, std::string_view pattern)
{
    return TextSearch::Glob(text, pattern, true) ? 1 : 0;
}

// Accepts an optional leading minus, digits and one trailing space: "42 " gives 42, "4 2" gives
// -1. Empty text gives 0. Failure is -1, the same result as for the text "-1".
int ParseInt(const CString& text)
{
    int length = text.GetLength();
    if (length > 0 && text[length - 1] == ' ')
        --length;
    bool negative = false;
    long long value = 0;
    for (int i = 0; i < length; ++i) {
        char ch = text[i];
        if (ch == '-' && i == 0) {
            negative = true;
        } else if (ch >= '0' && ch <= '9') {
            value = value * 10 + (ch - '0');
            // Testing after each digit keeps the sum from overflowing. The extra 1 lets
            // "-2147483648" through; without the minus, the check after the loop refuses that
            // value.
            if (value > static_cast<long long>(INT_MAX) + 1)
                return -1;
        } else {
            return -1;
        }
    }
    if (negative)
        value = -value;
    if (value > INT_MAX)
        return -1;
    return static_cast<int>(value);
}

// Looks at the first of each sign and only at their order, so "!@" passes and "a@b!c" does not.
BOOL IsValidMask(const CString& text)
{
    int bang = text.Find('!');
    int at = text.Find('@');
    return bang >= 0 && at >= 0 && bang < at;
}

BOOL EndsWithNoCase(const CString& text, const char* suffix)
{
    const int n = int(std::char_traits<char>::length(suffix));
    return text.GetLength() >= n && text.Right(n).CompareNoCase(suffix) == 0;
}

CString ListEntryName(int index, const char* field)
{
    CString name;
    // Zero padding makes the names sort in number order: index 7 with "Name" gives "00000007Name".
    name.Format("%08i%s", index, field);
    return name;
}

CString KeepAlphanumerics(const CString& text)
{
    CString result;
    for (char ch : text.view()) {
        // Explicit ASCII ranges keep the result independent of the locale; accented letters are
        // dropped.
        if ((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9'))
            result += ch;
    }
    return result;
}

// Ignores case and treats both slashes alike while comparing, but returns the remainder as
// written: with the folder "C:\Kestrin\", "c:/kestrin/a/b.txt" gives "a/b.txt".
CString StripPrefix(const CString& path)
{
    const int n = g_programFolder.GetLength();
    if (n == 0 || path.GetLength() < n)
        return path;
    for (int i = 0; i < n; ++i) {
        char a = path[i], b = g_programFolder[i];
        if (a == '/')
            a = '\\';
        if (b == '/')
            b = '\\';
        if (Cp1252ToLower(a) != Cp1252ToLower(b))
            return path;
    }
    return path.Mid(n);
}

CString ServerTimeText(const CString& raw, const char* format)
{
    // The last second of the year 9999.
    constexpr long long latest = 253402300799LL;
    const std::string_view digits = raw.view();
    // The latest accepted time has 12 digits, so longer text is refused before the sum could
    // overflow.
    if (digits.empty() || digits.size() > 12)
        return raw;
    long long value = 0;
    for (char ch : digits) {
        if (ch < '0' || ch > '9')
            return raw;
        value = value * 10 + (ch - '0');
    }
    if (value > latest)
        return raw;
    const CString text = CTime(time_t(value)).Format(format);
    // When formatting yields nothing, the raw digits are shown instead.
    return text.IsEmpty() ? raw : text;
}
