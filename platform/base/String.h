// CString: the 8-bit (code page 1252) string the whole client uses for text.
#pragma once

#include "base/Types.h"

#include <cstdarg>
#include <iosfwd>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

class CString {
public:
    CString() = default;
    CString(const CString&) = default;
    CString(CString&&) noexcept = default;
    CString(const char* text) : m_s(text ? text : "") {}
    CString(const char* text, int length);
    CString(char ch, int repeat = 1) : m_s(repeat > 0 ? std::size_t(repeat) : 0, ch) {}
    explicit CString(std::string text) : m_s(std::move(text)) {}
    explicit CString(std::string_view text) : m_s(text) {}

    CString& operator=(const CString&) = default;
    CString& operator=(CString&&) noexcept = default;
    CString& operator=(const char* text) { m_s = text ? text : ""; return *this; }
    CString& operator=(char ch) { m_s.assign(1, ch); return *this; }
    // The first length characters of text (none for a negative length).
    void SetString(const char* text, int length) { m_s.assign(text, length > 0 ? std::size_t(length) : 0); }

    int GetLength() const { return int(m_s.size()); }
    BOOL IsEmpty() const { return m_s.empty(); }
    void Empty() { m_s.clear(); }

    // Out-of-range indices read as 0 and are ignored on write.
    char GetAt(int index) const;
    void SetAt(int index, char ch);
    char operator[](int index) const { return GetAt(index); }

    operator LPCTSTR() const { return m_s.c_str(); }
    const char* c_str() const { return m_s.c_str(); }
    const std::string& str() const { return m_s; }
    std::string_view view() const { return m_s; }

    CString& operator+=(const CString& s) { m_s += s.m_s; return *this; }
    CString& operator+=(const char* s) { if (s) m_s += s; return *this; }
    CString& operator+=(char ch) { m_s += ch; return *this; }

    friend CString operator+(const CString& a, const CString& b) { return CString(a.m_s + b.m_s); }
    friend CString operator+(const CString& a, const char* b) { CString r(a); r += b; return r; }
    friend CString operator+(const char* a, const CString& b) { CString r(a); r += b; return r; }
    friend CString operator+(const CString& a, char b) { CString r(a); r += b; return r; }
    friend CString operator+(char a, const CString& b) { CString r(a); r += b; return r; }

    // Byte-wise comparisons (case-sensitive); CompareNoCase folds code page 1252.
    int Compare(const char* other) const;
    int CompareNoCase(const char* other) const;
    int Collate(const char* other) const { return Compare(other); }
    int CollateNoCase(const char* other) const { return CompareNoCase(other); }

    friend bool operator==(const CString& a, const CString& b) { return a.m_s == b.m_s; }
    friend bool operator==(const CString& a, const char* b) { return a.EqualsText(b); }
    friend bool operator==(const char* a, const CString& b) { return b.EqualsText(a); }
    friend bool operator!=(const CString& a, const CString& b) { return !(a == b); }
    friend bool operator!=(const CString& a, const char* b) { return !a.EqualsText(b); }
    friend bool operator!=(const char* a, const CString& b) { return !b.EqualsText(a); }
    friend bool operator<(const CString& a, const CString& b) { return a.Compare(b) < 0; }
    friend bool operator>(const CString& a, const CString& b) { return a.Compare(b) > 0; }
    friend bool operator<=(const CString& a, const CString& b) { return a.Compare(b) <= 0; }
    friend bool operator>=(const CString& a, const CString& b) { return a.Compare(b) >= 0; }

    // Extraction. Counts and positions out of range are clamped: a negative
    // start reads from 0, a count past the end stops at the end, a negative
    // count gives the empty string.
    CString Mid(int first) const;
    CString Mid(int first, int count) const;
    CString Left(int count) const;
    CString Right(int count) const;
    CString SpanIncluding(const char* set) const;
    CString SpanExcluding(const char* set) const;

    // Conversions in place (code page 1252 case mapping).
    void MakeUpper();
    void MakeLower();
    void MakeReverse();

    int Replace(char oldCh, char newCh);
    int Replace(const char* oldText, const char* newText);
    int Remove(char ch);
    int Insert(int index, char ch);
    int Insert(int index, const char* text);
    int Delete(int index, int count = 1);

    void TrimLeft();
    void TrimLeft(char target);
    void TrimLeft(const char* targets);
    void TrimRight();
    void TrimRight(char target);
    void TrimRight(const char* targets);

    // Searching: positions from 0, -1 when not found.
    int Find(char ch) const { return Find(ch, 0); }
    int Find(char ch, int start) const;
    int Find(const char* sub) const { return Find(sub, 0); }
    int Find(const char* sub, int start) const;
    int ReverseFind(char ch) const;
    int FindOneOf(const char* set) const;

    // printf-style formatting. CString arguments are passed as their text, so
    // "%s" takes a CString as well as a const char*.
    template <typename... Args>
    void Format(const char* format, const Args&... args) { FormatRaw(format, FormatArg(args)...); }
    template <typename... Args>
    void AppendFormat(const char* format, const Args&... args) { CString t; t.Format(format, args...); *this += t; }
    void FormatV(const char* format, va_list args);

    // Direct buffer access: GetBuffer(n) gives room for at least n characters
    // plus a terminator; ReleaseBuffer(-1) takes the length up to the first 0.
    char* GetBuffer(int minLength);
    char* GetBufferSetLength(int length);
    void ReleaseBuffer(int newLength = -1);

    // Loads string-table resource id; FALSE (and empty) when there is none.
    BOOL LoadString(UINT id);

private:
    // Compare(other) == 0, inline: the length of a literal folds, so the
    // command and keyword tests of the parsers cost a length check and a
    // short memcmp. Text after an embedded 0 is ignored, as by Compare.
    bool EqualsText(const char* other) const
    {
        if (other == nullptr)
            other = "";
        const std::size_t n = std::char_traits<char>::length(other);
        if (m_s.size() < n || std::char_traits<char>::compare(m_s.data(), other, n) != 0)
            return false;
        return m_s.size() == n || m_s[n] == '\0';
    }

    template <typename T>
    static auto FormatArg(const T& v) {
        if constexpr (std::is_same_v<T, CString>) return v.c_str();
        else if constexpr (std::is_same_v<T, std::string>) return v.c_str();
        else return v;
    }
    void FormatRaw(const char* format, ...) __attribute__((format(printf, 2, 3)));

    std::string m_s;
};

// Lets test frameworks and logs print the text.
std::ostream& operator<<(std::ostream& os, const CString& s);

// Loads a string-table resource; resource modules register their tables here.
using StringTableLookup = const char* (*)(UINT id);
void RegisterStringTable(StringTableLookup lookup);

template <>
struct std::hash<CString> {
    std::size_t operator()(const CString& s) const noexcept { return std::hash<std::string>()(s.str()); }
};
