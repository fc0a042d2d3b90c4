/*
 * Carries out CString's larger operations on its one member, a std::string that holds the bytes.
 * Positions and counts arrive as int and are brought into range first, because std::string throws
 * on a position past its end, and npos is turned into -1 or the end of the text. Null text
 * arguments are caught here before they reach the standard library. Formatting runs from FormatRaw
 * to FormatV, and LoadString asks the function that RegisterStringTable stored.
 */
#include "base/String.h"

#include "base/Cp1252.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <ostream>

namespace {

const char* const kWhitespace = " \t\r\n\v\f";

// Clamps a (first, count) pair to the string: negative values count as 0, a
// count past the end stops at the end.
std::pair<std::size_t, std::size_t> Clamp(std::size_t length, int first, int count)
{
    // A negative first moves to 0 without shortening count, so Mid(-2, 3) gives the first 3
    // characters.
    std::size_t f = first < 0 ? 0 : std::min<std::size_t>(std::size_t(first), length);
    // Measured from f, so f + c stays within length: for length 5, first 3 and count 9, c is
    // min(9, 2) = 2.
    std::size_t c = count < 0 ? 0 : std::min<std::size_t>(std::size_t(count), length - f);
    return {f, c};
}

// Null until a table is registered, and LoadString then returns FALSE. Atomic, so registering and
// loading may happen on different threads.
std::atomic<StringTableLookup> g_stringTable{nullptr};

}  // namespace

CString::CString(const char* text, int length)
{
    if (text && length > 0)
        m_s.assign(text, std::size_t(length));
}

char CString::GetAt(int index) const
{
    return index >= 0 && std::size_t(index) < m_s.size() ? m_s[std::size_t(index)] : '\0';
}

void CString::SetAt(int index, char ch)
{
    if (index >= 0 && std::size_t(index) < m_s.size())
        m_s[std::size_t(index)] = ch;
}

int CString::Compare(const char* other) const
{
    int r = std::strcmp(m_s.c_str(), other ? other : "");
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

int CString::CompareNoCase(const char* other) const
{
    // Read as unsigned so that bytes from 0x80 up sort after ASCII, the order strcmp uses too.
    const unsigned char* a = reinterpret_cast<const unsigned char*>(m_s.c_str());
    const unsigned char* b = reinterpret_cast<const unsigned char*>(other ? other : "");
    for (;; ++a, ++b) {
        unsigned char ca = static_cast<unsigned char>(Cp1252ToLower(static_cast<char>(*a)));
        unsigned char cb = static_cast<unsigned char>(Cp1252ToLower(static_cast<char>(*b)));
        if (ca != cb) return ca < cb ? -1 : 1;
        if (ca == 0) return 0;
    }
}

CString CString::Mid(int first) const
{
    return Mid(first, GetLength());
}

CString CString::Mid(int first, int count) const
{
    auto [f, c] = Clamp(m_s.size(), first, count);
    return CString(m_s.substr(f, c));
}

CString CString::Left(int count) const
{
    return Mid(0, count);
}

CString CString::Right(int count) const
{
    if (count <= 0) return CString();
    // Limited to the size, or the subtraction below would wrap around. For "hello" and 2 the text
    // starts at 5 - 2 = 3.
    std::size_t c = std::min<std::size_t>(std::size_t(count), m_s.size());
    return CString(m_s.substr(m_s.size() - c));
}

CString CString::SpanIncluding(const char* set) const
{
    return CString(m_s.substr(0, std::min(m_s.find_first_not_of(set ? set : ""), m_s.size())));
}

CString CString::SpanExcluding(const char* set) const
{
    return CString(m_s.substr(0, std::min(m_s.find_first_of(set ? set : ""), m_s.size())));
}

void CString::MakeUpper()
{
    for (char& c : m_s) c = Cp1252ToUpper(c);
}

void CString::MakeLower()
{
    for (char& c : m_s) c = Cp1252ToLower(c);
}

void CString::MakeReverse()
{
    std::reverse(m_s.begin(), m_s.end());
}

int CString::Replace(char oldCh, char newCh)
{
    int n = 0;
    for (char& c : m_s)
        if (c == oldCh) { c = newCh; ++n; }
    return n;
}

// Builds the result aside and goes on after each match, so matches do not overlap and inserted
// text is not searched again: "aa" to "b" in "aaa" gives "ba" and returns 1.
int CString::Replace(const char* oldText, const char* newText)
{
    // An empty oldText would match without moving pos on, and the loop would not end.
    if (!oldText || !*oldText) return 0;
    std::string from(oldText), to(newText ? newText : "");
    std::string out;
    int n = 0;
    std::size_t pos = 0;
    for (std::size_t hit; (hit = m_s.find(from, pos)) != std::string::npos; pos = hit + from.size()) {
        out.append(m_s, pos, hit - pos);
        out += to;
        ++n;
    }
    if (n) {
        out.append(m_s, pos, std::string::npos);
        m_s.swap(out);
    }
    return n;
}

int CString::Remove(char ch)
{
    auto end = std::remove(m_s.begin(), m_s.end(), ch);
    // Counted before the erase, which invalidates both iterators.
    int n = int(m_s.end() - end);
    m_s.erase(end, m_s.end());
    return n;
}

int CString::Insert(int index, char ch)
{
    std::size_t at = index < 0 ? 0 : std::min<std::size_t>(std::size_t(index), m_s.size());
    m_s.insert(at, 1, ch);
    return GetLength();
}

int CString::Insert(int index, const char* text)
{
    std::size_t at = index < 0 ? 0 : std::min<std::size_t>(std::size_t(index), m_s.size());
    if (text) m_s.insert(at, text);
    return GetLength();
}

int CString::Delete(int index, int count)
{
    auto [f, c] = Clamp(m_s.size(), index, count);
    m_s.erase(f, c);
    return GetLength();
}

void CString::TrimLeft() { TrimLeft(kWhitespace); }
void CString::TrimRight() { TrimRight(kWhitespace); }
void CString::TrimLeft(char target) { char set[2] = {target, 0}; TrimLeft(set); }
void CString::TrimRight(char target) { char set[2] = {target, 0}; TrimRight(set); }

void CString::TrimLeft(const char* targets)
{
    m_s.erase(0, std::min(m_s.find_first_not_of(targets ? targets : ""), m_s.size()));
}

void CString::TrimRight(const char* targets)
{
    std::size_t last = m_s.find_last_not_of(targets ? targets : "");
    // If only target characters are present, last is npos and everything goes. Otherwise the cut
    // falls after the last kept character, for "ab  " at 2.
    m_s.erase(last == std::string::npos ? 0 : last + 1);
}

int CString::Find(char ch, int start) const
{
    if (start < 0) start = 0;
    if (std::size_t(start) >= m_s.size()) return -1;
    std::size_t hit = m_s.find(ch, std::size_t(start));
    return hit == std::string::npos ? -1 : int(hit);
}

int CString::Find(const char* sub, int start) const
{
    if (start < 0) start = 0;
    // A start equal to the length is let through, unlike in the char version, because an empty sub
    // matches there.
    if (!sub || std::size_t(start) > m_s.size()) return -1;
    std::size_t hit = m_s.find(sub, std::size_t(start));
    return hit == std::string::npos ? -1 : int(hit);
}

int CString::ReverseFind(char ch) const
{
    std::size_t hit = m_s.rfind(ch);
    return hit == std::string::npos ? -1 : int(hit);
}

int CString::FindOneOf(const char* set) const
{
    std::size_t hit = m_s.find_first_of(set ? set : "");
    return hit == std::string::npos ? -1 : int(hit);
}

void CString::FormatRaw(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);
}

void CString::FormatV(const char* format, va_list args)
{
    if (!format) { m_s.clear(); return; }
    // Most texts fit the stack buffer and are formatted once; only a longer one is formatted again.
    char small[512];
    va_list copy;
    // The first pass uses up copy, which leaves args unread for the second.
    va_copy(copy, args);
    const int n = std::vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    if (n <= 0) { m_s.clear(); return; }
    // n leaves out the terminator, so 511 characters still fit and 512 do not.
    if (std::size_t(n) < sizeof small) {
        m_s.assign(small, std::size_t(n));
        return;
    }
    std::string out(std::size_t(n), '\0');
    // A 600-character result gets 601 bytes of room; the last takes vsnprintf's 0, in the place of
    // the string's own terminator.
    std::vsnprintf(out.data(), out.size() + 1, format, args);
    // Replaced only after formatting, since an argument may point into this string's old text.
    m_s.swap(out);
}

// Grows the string itself and never shrinks it, so the length includes the padding zeros until
// ReleaseBuffer cuts it. The pointer holds until the string is next resized or reassigned.
char* CString::GetBuffer(int minLength)
{
    if (minLength > 0 && std::size_t(minLength) > m_s.size())
        m_s.resize(std::size_t(minLength), '\0');
    return m_s.data();
}

char* CString::GetBufferSetLength(int length)
{
    m_s.resize(length > 0 ? std::size_t(length) : 0, '\0');
    return m_s.data();
}

void CString::ReleaseBuffer(int newLength)
{
    std::size_t n = newLength < 0 ? std::strlen(m_s.c_str()) : std::min<std::size_t>(std::size_t(newLength), m_s.size());
    m_s.resize(n);
}

void RegisterStringTable(StringTableLookup lookup)
{
    g_stringTable.store(lookup);
}

BOOL CString::LoadString(UINT id)
{
    StringTableLookup lookup = g_stringTable.load();
    const char* text = lookup ? lookup(id) : nullptr;
    m_s = text ? text : "";
    return text != nullptr;
}

std::ostream& operator<<(std::ostream& os, const CString& s)
{
    return os << s.str();
}
