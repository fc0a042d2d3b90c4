/*
 * Turns one line of IRC-formatted text into an array of cells, then searches, joins and marks that
 * array. The converting constructor consumes the formatting codes while carrying the current style
 * and colour along, so later steps work on plain character positions. MarkLinks runs on converted
 * text: it first sets the link bit on addresses, then recolours highlight words, passing over
 * cells that are already links or nicks. Each object owns its array, m_length cells followed by
 * one end cell, and that end cell stops the scan for the end of an address.
 */
#include "windows/CellText.h"

#include "base/Cp1252.h"
#include "core/GlobalState.h"
#include "core/UserPrefs.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

namespace {

constexpr Cell kEnd = {CellEndCode, CellControl, 1};

bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

// At most two digits: a colour code never swallows the digits of the text after it.
int ReadColourNumber(const unsigned char*& p)
{
    int n = 0;
    for (int i = 0; i < 2 && IsDigit(*p); ++i)
        n = n * 10 + (*p++ - '0');
    return n % 16;
}

// Expects p just behind the colour code and moves it past the digits used. With no digit the
// colour falls back to 1. "4,12" gives 4 | 12 << 4 = 0xC4; "123" gives colour 12 and leaves "3" as
// text.
BYTE ReadColour(const unsigned char*& p)
{
    if (!IsDigit(*p))
        return 1;
    const int fg = ReadColourNumber(p);
    int bg = 0;
    // A comma counts only with a digit after it, so in "4, then" it stays in the text.
    if (p[0] == ',' && IsDigit(p[1])) {
        ++p;
        bg = ReadColourNumber(p);
    }
    // Text in its own background colour would be invisible: "3,3" becomes 3 without a background,
    // and 0 on 0 becomes 0x10, foreground 0 on background 1.
    if (fg == bg)
        return fg != 0 ? BYTE(fg) : BYTE(0x10);
    return BYTE(fg | bg << 4);
}

// Where a web address stops at the latest.
bool EndsWord(const Cell& c)
{
    // The end cell is a control cell with code 1, so a scan that uses this test stops there at the
    // latest.
    if (IsControlCell(c))
        return c.ch != 0;
    return c.ch == ' ' || c.ch == ',' || c.ch == ';';
}

}  // namespace

// capacity must be at least length + 1, because the end cell is written at index length straight
// away.
CellText::CellText(int capacity, int length) : m_cells(new Cell[capacity]), m_length(length)
{
    m_cells[length] = kEnd;
}

CellText::CellText() : CellText(1, 0) {}

// A byte yields one cell or none, so strlen + 1 cells are enough. "\x02hi\x02" allocates 5 and
// uses 2 plus the end cell.
CellText::CellText(const char* text) : CellText(int(std::strlen(text ? text : "")) + 1, 0)
{
    BYTE style = 0;
    BYTE colour = 1;
    Cell* out = m_cells;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text ? text : ""); *p;) {
        const unsigned char c = *p++;
        switch (c) {
        case 2: style ^= CellBold; break;
        case 3: colour = ReadColour(p); break;
        case 8: style ^= CellNick; break;
        case 15: style = 0; colour = 1; break;
        case 22: style ^= CellReverse; break;
        case 31: style ^= CellUnderline; break;
        default: *out++ = Cell{c, style, colour}; break;
        }
    }
    *out = kEnd;
    m_length = int(out - m_cells);
}

CellText CellText::Verbatim(const CString& text, const CString& colourCode)
{
    // The added space gives the converter a character to carry the colour; without it only the end
    // cell could be read.
    const BYTE colour = CellText(colourCode + " ").GetCell(0)->colour;
    const char* bytes = text.c_str();
    const int length = int(std::strlen(bytes));
    CellText cells(length + 1, length);
    for (int i = 0; i < length; ++i)
        cells.m_cells[i] = Cell{BYTE(bytes[i]), 0, colour};
    return cells;
}

CellText::CellText(const CellText& other) : CellText(other.m_length + 1, other.m_length)
{
    std::memcpy(m_cells, other.m_cells, sizeof(Cell) * (m_length + 1));
}

CellText::CellText(CellText&& other) noexcept : m_cells(other.m_cells), m_length(other.m_length)
{
    // With null left behind, the destructor of other frees nothing and the array keeps one owner.
    other.m_cells = nullptr;
    other.m_length = 0;
}

CellText& CellText::operator=(const CellText& other)
{
    if (this != &other) {
        // Copying first means a failed allocation leaves this object unchanged.
        CellText copy(other);
        *this = std::move(copy);
    }
    return *this;
}

CellText& CellText::operator=(CellText&& other) noexcept
{
    std::swap(m_cells, other.m_cells);
    std::swap(m_length, other.m_length);
    return *this;
}

CellText::~CellText()
{
    delete[] m_cells;
}

CellText operator+(const CellText& a, const CellText& b)
{
    CellText sum(a.m_length + b.m_length + 1, a.m_length + b.m_length);
    std::memcpy(sum.m_cells, a.m_cells, sizeof(Cell) * a.m_length);
    // The count for b includes its end cell, which closes the sum; the one for a is left out.
    std::memcpy(sum.m_cells + a.m_length, b.m_cells, sizeof(Cell) * (b.m_length + 1));
    return sum;
}

template <bool NoCase>
int CellText::FindIn(const char* text, int start) const
{
    const int n = text ? int(std::strlen(text)) : 0;
    if (n == 0)
        return -1;
    static const auto lower = [] {
        std::array<unsigned char, 256> table{};
        for (int c = 0; c < 256; ++c)
            table[c] = static_cast<unsigned char>(Cp1252ToLower(char(c)));
        return table;
    }();
    auto fold = [&](unsigned char c) { return NoCase ? lower[c] : c; };
    const unsigned char* want = reinterpret_cast<const unsigned char*>(text);
    const unsigned char first = fold(want[0]);
    // The bound keeps a whole match inside the text, so the end cell is never compared.
    for (int i = std::max(start, 0); i + n <= m_length; ++i) {
        if (fold(m_cells[i].ch) != first)
            continue;
        int k = 1;
        while (k < n && fold(m_cells[i + k].ch) == fold(want[k]))
            ++k;
        if (k == n)
            return i;
    }
    return -1;
}

int CellText::Find(const char* text, int start) const
{
    return FindIn<false>(text, start);
}

int CellText::FindNoCase(const char* text, int start) const
{
    return FindIn<true>(text, start);
}

void CellText::MarkLinks()
{
    const CUserPrefs* prefs = g_state.userPrefs;
    if (prefs)
        MarkLinks(prefs->m_Colour[10], prefs->m_Colour[15], prefs->m_Highlight);
    else
        MarkLinks(0, 0, CString());
}

void CellText::MarkLinks(int urlColour, int highlightColour, const CString& highlightWords)
{
    MarkAddresses(urlColour & 15);
    const std::string& words = highlightWords.str();
    // For "ab,cd" from takes the values 0, 3 and 6, then the loop ends. Empty pieces do nothing,
    // since FindIn finds an empty text nowhere.
    for (std::size_t from = 0; from <= words.size();) {
        std::size_t comma = words.find(',', from);
        if (comma == std::string::npos)
            comma = words.size();
        MarkWord(words.substr(from, comma - from).c_str(), highlightColour & 15);
        from = comma + 1;
    }
}

void CellText::MarkAddresses(int urlColour)
{
    static const char* const kPrefixes[] = {"http://", "ftp://", "telnet://", "www."};
    for (const char* prefix : kPrefixes) {
        for (int start = Find(prefix, 0); start >= 0; start = Find(prefix, start + 1)) {
            if (prefix[0] == 'w' && m_cells[start + 4].ch == '.')
                continue;
            int end = start;
            while (!EndsWord(m_cells[end]))
                ++end;
            // ".html" ends an address early (a query after it does not), but
            // only inside the same word.
            const int html = Find(".html", start);
            if (html >= 0 && html + 5 <= end && m_cells[html + 5].ch != '?')
                end = html + 5;
            if (end - start < 10)
                continue;
            // At most one of each character goes, in this order: ".)" loses both, ")." only the
            // dot.
            if (m_cells[end - 1].ch == '-')
                --end;
            if (m_cells[end - 1].ch == ')')
                --end;
            if (m_cells[end - 1].ch == '.')
                --end;
            for (int i = start; i < end; ++i) {
                Cell& c = m_cells[i];
                // Bold, underline and a nickname span together with the link
                // bit would read as a control cell; such a cell stays plain.
                if ((c.style | CellLink) == CellControl)
                    continue;
                c.style |= CellLink;
                c.colour = BYTE((c.colour & 0xF0) | urlColour);
            }
        }
    }
}

void CellText::MarkWord(const char* word, int colour)
{
    const int n = int(std::strlen(word));
    for (int at = FindNoCase(word, 0); at >= 0; at = FindNoCase(word, at + 1)) {
        for (int i = at; i < at + n; ++i) {
            Cell& c = m_cells[i];
            // Links and nicks keep their colour, which is why addresses must be marked before
            // words.
            if (!(c.style & (CellLink | CellNick)))
                c.colour = BYTE((c.colour & 0xF0) | colour);
        }
    }
}

CString CellText::GetPlainText() const
{
    std::string text;
    text.reserve(m_length);
    for (int i = 0; i < m_length; ++i)
        text += char(m_cells[i].ch);
    return CString(std::move(text));
}
