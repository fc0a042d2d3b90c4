// CellRing: the history of a text pane: a ring of cells and a ring of the
// cell indices where display rows start, wrapped to a width with a hanging
// indent. History is kept and dropped in whole lines: when the cells run out
// about a twentieth of the lines go at once, and past MaxLines the oldest
// line goes. Rows are only the lines' current layout: the row ring grows to
// hold however many rows a narrow width makes, so no resize loses a line. The
// rows dropped since the start are counted (the scroll range's minimum).
//
// Cells hold one byte each. A line whose bytes are valid UTF-8 as a whole shows the characters
// they encode: the bytes of each multi-byte character are marked CellUtf8, its first cell takes
// the character's width (in its own font variant) and the others none, and no row breaks inside
// it. Any other line is code page 1252, a character a cell. Deciding by the whole line keeps
// code page 1252 text (from stored files or older peers) from ever being read as UTF-8 by the
// chance of two bytes that happen to form a sequence; what today's peers send is valid as a whole.
#pragma once

#include "base/String.h"
#include "windows/CellText.h"

#include <functional>
#include <memory>
#include <vector>

// A style bit of the history's own, never set by conversion: a byte of a multi-byte character in
// a line that is valid UTF-8.
enum : BYTE { CellUtf8 = 0x04 };

class CellRing {
public:
    enum {
        CellCapacity = 65536,
        MaxLines = 16383,
        // Row-ring entries to start with; it grows while a narrow layout
        // needs more, and starts small again at the next re-wrap.
        RowCapacity = 16384,
        // Rows of cells that take no room never reach the width; a row this
        // long breaks anyway, so one line can never fill the whole ring.
        MaxRowCells = 2048,
    };

    // Widths in pixels of the 256 characters in each of the five font variants.
    using WidthTable = int[5][256];
    // The width of a character beyond a byte, in a font variant.
    using CharWidth = std::function<int(int variant, char32_t codePoint)>;

    CellRing();
    CellRing(const CellRing&) = delete;
    CellRing& operator=(const CellRing&) = delete;

    void Clear();
    // widths must stay valid until the next call; rows break once they reach
    // textWidth, and continuation rows start continuationIndent further right.
    // Without charWidth a multi-byte character takes its first byte's width.
    void SetLayout(const WidthTable* widths, int textWidth, int continuationIndent, CharWidth charWidth = {});
    // Appends a line (trailing blanks dropped).
    void Append(const CellText& line);
    // Wraps the whole history again with the current layout.
    void Rewrap();

    // Rows held, and rows dropped from the front since the start.
    int GetRowCount() const { return RowWrap(m_next - m_first); }
    int GetDiscarded() const { return m_discarded; }
    // Whole lines held (the one being appended not counted).
    int GetLineCount() const { return m_lineCount; }
    // Cell index where row r (0 the oldest held) starts; r == GetRowCount()
    // gives the write index.
    int RowStart(int row) const { return m_rows[RowWrap(m_first + row)]; }
    // The row holding a cell of the history (0 for one before it).
    int RowOf(int cell) const;
    // A row that continues the line of the row before it.
    bool IsContinuation(int row) const;
    int GetWriteIndex() const { return m_write; }
    const Cell& At(int index) const { return m_cells[Wrap(index, CellCapacity)]; }
    int Width(const Cell& cell) const { return m_widths ? (*m_widths)[FontVariant(cell)][cell.ch] : 0; }
    // The room the cell at index takes: a multi-byte character's width on its first cell, 0 on
    // the others.
    int CellWidth(int index) const;
    // The character a cell belongs to: the index of its first cell, of its last cell, and its
    // code point (a cell not marked CellUtf8 is a character of its own).
    int CharStart(int index) const;
    int CharEnd(int index) const;
    char32_t CodePointAt(int index) const;

    // Cells from first to last inclusive (ring order), widened to whole
    // characters, as plain text: an end cell gives CR LF, other control cells
    // nothing.
    CString Text(int first, int last) const;
    // The whole history as Text gives it, cut before size - 2 bytes.
    int GetText(char* buffer, int size) const;
    // Cells from a to b the short way round the ring.
    static int Distance(int from, int to) { return Wrap(to - from, CellCapacity); }

    static int Wrap(int value, int capacity) { return value & (capacity - 1); }
    // Bold and underline 3, bold 2, underline 1, a link 4, otherwise 0.
    static int FontVariant(const Cell& cell) { return kVariant[cell.style >> 4]; }

private:
    // By the style's high four bits (underline 0x20, bold 0x10, link 0x40).
    static constexpr BYTE kVariant[16] = {0, 2, 1, 3, 4, 2, 1, 3, 0, 2, 1, 3, 4, 2, 1, 3};

    int RowWrap(int value) const { return value & (int(m_rows.size()) - 1); }
    void Store(const Cell& cell);
    // A character of cells cells whose first cell is lead, width wide; after
    // is the index past its last cell.
    void Measure(const Cell& lead, int width, int cells, int after);
    int MultiByteWidth(const Cell& lead, char32_t codePoint) const;
    void OpenRow(int start);
    void GrowRows();
    void DropLines(int count);
    void DiscardHistory();

    std::unique_ptr<Cell[]> m_cells;
    // A power of two long; rows first .. next - 1, the entry at next the
    // start of the row being filled.
    std::vector<int> m_rows;
    int m_write = 0;
    int m_oldest = CellCapacity - 1;
    int m_first = 0;
    int m_next = 0;
    int m_discarded = 0;
    int m_lineCount = 0;

    const WidthTable* m_widths = nullptr;
    CharWidth m_charWidth;
    int m_textWidth = 1;
    int m_indent = 0;

    // The row being filled.
    int m_width = 0;
    int m_rowCells = 0;
    int m_break = -1;
    int m_breakWidth = 0;
};
