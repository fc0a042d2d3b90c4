// CellText: one line of display text as fixed-size cells (character, style bits,
// colour nibbles), converted once from IRC control codes. Text panes store,
// measure, wrap and paint cells and never see control codes.
#pragma once

#include "base/String.h"
#include "base/Types.h"

#include <cstddef>

struct Cell {
    BYTE ch;      // the character, or the code of a control cell
    BYTE style;   // CellStyle bits, or CellControl exactly
    BYTE colour;  // low nibble foreground, high nibble background (0: none)
};
static_assert(sizeof(Cell) == 3);

enum : BYTE {
    CellReverse = 0x08,
    CellBold = 0x10,
    CellUnderline = 0x20,
    CellLink = 0x40,
    CellNick = 0x80,
    CellControl = 0xF0,  // the whole style byte: a control cell
    CellEndCode = 1,     // the code of the control cell that ends every line
};

inline bool IsControlCell(const Cell& c) { return c.style == CellControl; }
inline bool IsEndCell(const Cell& c) { return c.style == CellControl && c.ch == CellEndCode; }

class CellText {
public:
    CellText();
    // Converts IRC formatting codes (bold, colour, reverse, underline, reset,
    // nickname span); the text ends at its first zero byte.
    explicit CellText(const char* text);
    explicit CellText(const CString& text) : CellText(text.c_str()) {}
    // Bytes shown as they stand, formatting codes included (a pane draws those as control
    // characters), in the colour the colour code gives; the text ends at its first zero byte.
    static CellText Verbatim(const CString& text, const CString& colourCode);
    CellText(const CellText& other);
    CellText(CellText&& other) noexcept;
    CellText& operator=(const CellText& other);
    CellText& operator=(CellText&& other) noexcept;
    ~CellText();

    friend CellText operator+(const CellText& a, const CellText& b);

    int GetLength() const { return m_length; }
    // Cell i; an index outside the text gives the end cell.
    Cell* GetCell(int i) { return m_cells + (i >= 0 && i < m_length ? i : m_length); }
    const Cell* GetCell(int i) const { return m_cells + (i >= 0 && i < m_length ? i : m_length); }

    // First cell at or after start where text's characters stand in
    // consecutive cells, or -1. An empty text is found nowhere.
    int Find(const char* text, int start) const;
    int FindNoCase(const char* text, int start) const;

    // Marks web addresses and colours the highlight words, with the user's
    // colour slots 10 and 15 and highlight list.
    void MarkLinks();
    // highlightWords: separated by ",", used as they stand.
    void MarkLinks(int urlColour, int highlightColour, const CString& highlightWords);

    // The characters without styles: what callers use where codes must go.
    CString GetPlainText() const;

private:
    CellText(int capacity, int length);
    template <bool NoCase>
    int FindIn(const char* text, int start) const;
    void MarkAddresses(int urlColour);
    void MarkWord(const char* word, int colour);

    Cell* m_cells;
    int m_length;
};
