/*
 * Keeps a pane's text as cells in one ring and its row starts in another. Append stores a
 * character's cells with Store and then hands its width to Measure, which opens rows; Rewrap runs
 * the stored cells through Measure again. Both end with the entry at m_next equal to m_write, the
 * start of a row that is still empty. SetLayout only records the layout: rows already laid out
 * change at the next Rewrap.
 */
#include "windows/CellRing.h"

#include "base/Utf8.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace {

// The UTF-8 character that starts count cells (at most the four a character can take).
Utf8Char DecodeCells(const Cell* cells, int count)
{
    char bytes[4];
    int n = 0;
    // A sequence stops at a control cell, so no character is put together across one.
    for (; n < std::min(count, 4) && !IsControlCell(cells[n]); ++n)
        bytes[n] = char(cells[n].ch);
    return DecodeUtf8(std::string_view(bytes, std::size_t(n)));
}

bool IsUtf8Line(const Cell* cells, int length)
{
    for (int i = 0; i < length;) {
        if (cells[i].ch < 0x80) {
            ++i;
            continue;
        }
        const int size = DecodeCells(cells + i, length - i).size;
        if (size == 0)
            return false;
        i += size;
    }
    return true;
}

}  // namespace

CellRing::CellRing() : m_cells(new Cell[CellCapacity])
{
    Clear();
}

void CellRing::Clear()
{
    m_write = 0;
    // The end cell stored below in the last slot makes the row at cell 0 a line start, because
    // IsContinuation looks at the cell before it, which wraps to 65535. With m_oldest there, Store
    // discards history before that cell is overwritten.
    m_oldest = CellCapacity - 1;
    m_rows.assign(RowCapacity, 0);
    m_rows.shrink_to_fit();
    m_first = m_next = 0;
    m_discarded = 0;
    m_lineCount = 0;
    m_cells[CellCapacity - 1] = Cell{CellEndCode, CellControl, 1};
}

void CellRing::SetLayout(const WidthTable* widths, int textWidth, int continuationIndent, CharWidth charWidth)
{
    m_widths = widths;
    m_charWidth = std::move(charWidth);
    m_textWidth = textWidth;
    m_indent = continuationIndent;
}

bool CellRing::IsContinuation(int row) const
{
    const int start = RowStart(row);
    // The cell before the oldest one may already hold newer text, so a row starting at the oldest
    // cell is answered without looking back.
    return start != m_oldest && !IsEndCell(At(start - 1));
}

int CellRing::RowOf(int cell) const
{
    // Row starts rise with their distance from the oldest cell.
    const int target = Distance(RowStart(0), cell);
    int low = 0, high = GetRowCount() - 1;
    while (low < high) {
        // Rounding up keeps the search moving: with low 0 and high 1 it tries row 1, where
        // rounding down would try row 0 and could loop forever.
        const int middle = (low + high + 1) / 2;
        if (Distance(RowStart(0), RowStart(middle)) <= target)
            low = middle;
        else
            high = middle - 1;
    }
    return std::max(0, low);
}

void CellRing::OpenRow(int start)
{
    // Equal m_first and m_next mean no complete rows, so a full ring would read as empty; it grows
    // before that.
    if (RowWrap(m_next + 1) == m_first)
        GrowRows();
    m_next = RowWrap(m_next + 1);
    m_rows[m_next] = Wrap(start, CellCapacity);
    m_rowCells = 0;
    m_break = -1;
}

// Every row starts at a cell of its own, so the ring never needs more
// entries than there are cells.
void CellRing::GrowRows()
{
    const int count = GetRowCount() + 1;
    // Doubling keeps the size a power of two, as the mask in RowWrap requires.
    std::vector<int> rows(m_rows.size() * 2);
    for (int r = 0; r < count; ++r)
        rows[r] = m_rows[RowWrap(m_first + r)];
    m_rows = std::move(rows);
    m_first = 0;
    m_next = count - 1;
}

// Drops the oldest whole lines with all their rows.
void CellRing::DropLines(int count)
{
    for (; count > 0 && m_lineCount > 0; --count, --m_lineCount) {
        // Each pass drops one line: rows go until the next one starts just after an end cell.
        do {
            m_first = RowWrap(m_first + 1);
            ++m_discarded;
        } while (m_first != m_next && !IsEndCell(At(m_rows[m_first] - 1)));
    }
    m_oldest = m_rows[m_first];
}

void CellRing::DiscardHistory()
{
    if (m_lineCount > 0) {
        DropLines(std::max(1, m_lineCount / 20));
        return;
    }
    // One line fills the ring: its oldest rows go; the row being filled is
    // shorter than the ring and stays.
    const int complete = GetRowCount();
    const int n = std::min(std::max(1, (complete + 1) / 20), complete);
    m_first = RowWrap(m_first + n);
    m_oldest = m_rows[m_first];
    m_discarded += n;
}

void CellRing::Store(const Cell& cell)
{
    m_cells[m_write] = cell;
    m_write = Wrap(m_write + 1, CellCapacity);
    // Room is made as soon as the write index meets the oldest cell, so the next Store does not
    // overwrite a cell still held.
    if (m_write == m_oldest)
        DiscardHistory();
}

int CellRing::MultiByteWidth(const Cell& lead, char32_t codePoint) const
{
    return m_charWidth ? m_charWidth(FontVariant(lead), codePoint) : Width(lead);
}

int CellRing::CellWidth(int index) const
{
    const Cell& cell = At(index);
    if (!(cell.style & CellUtf8))
        return Width(cell);
    if (IsUtf8Continuation(cell.ch))
        return 0;
    return MultiByteWidth(cell, CodePointAt(index));
}

int CellRing::CharStart(int index) const
{
    for (int back = 0; back < 3 && (At(index).style & CellUtf8) && IsUtf8Continuation(At(index).ch); ++back)
        index = Wrap(index - 1, CellCapacity);
    return Wrap(index, CellCapacity);
}

int CellRing::CharEnd(int index) const
{
    const int start = CharStart(index);
    const Cell& lead = At(start);
    if (!(lead.style & CellUtf8))
        return Wrap(index, CellCapacity);
    // A three-byte character starting at cell 65534 ends at 65536, which wraps to cell 0.
    return Wrap(start + std::max(1, Utf8SequenceLength(lead.ch)) - 1, CellCapacity);
}

char32_t CellRing::CodePointAt(int index) const
{
    const Cell& lead = At(index);
    if (!(lead.style & CellUtf8))
        return lead.ch;
    // The cells are copied because a character may run past the end of the array, while
    // DecodeCells reads them in sequence.
    Cell cells[4];
    for (int k = 0; k < 4; ++k)
        cells[k] = At(index + k);
    return DecodeCells(cells, 4).codePoint;
}

void CellRing::Measure(const Cell& lead, int width, int cells, int after)
{
    if (IsControlCell(lead))
        return;
    m_width += width;
    m_rowCells += cells;
    if (lead.ch == ' ') {
        m_break = after;
        m_breakWidth = m_width;
    }
    if (m_width >= m_textWidth) {
        if (m_break >= 0) {
            const int start = m_break;
            const int carried = Distance(start, after);
            // The text after the last blank moves to the new row. With a width of 105, 70 of it up
            // to and including the blank, and an indent of 20, the new row starts out 105 + 20 -
            // 70 = 55 wide.
            m_width = m_width + m_indent - m_breakWidth;
            OpenRow(start);
            // OpenRow zeroes the count, so the carried cells are put back after it.
            m_rowCells = carried;
        } else {
            OpenRow(after);
            m_width = m_indent;
        }
    } else if (m_rowCells >= MaxRowCells) {
        OpenRow(after);
        m_width = m_indent;
    }
}

void CellRing::Append(const CellText& line)
{
    int length = line.GetLength();
    while (length > 0 && line.GetCell(length - 1)->ch == ' ' && !IsControlCell(*line.GetCell(length - 1)))
        --length;
    m_width = 0;
    m_rowCells = 0;
    m_break = -1;
    const Cell* cells = line.GetCell(0);
    const bool utf8 = IsUtf8Line(cells, length);
    for (int i = 0; i < length;) {
        const Utf8Char ch = utf8 && cells[i].ch >= 0x80 ? DecodeCells(cells + i, length - i) : Utf8Char{cells[i].ch, 1};
        for (int k = 0; k < ch.size; ++k) {
            Cell cell = cells[i + k];
            if (ch.size > 1)
                cell.style |= CellUtf8;
            Store(cell);
        }
        // Measured once all its cells are stored, so m_write is the index past the character,
        // where a row may start.
        Measure(cells[i], ch.size > 1 ? MultiByteWidth(cells[i], ch.codePoint) : Width(cells[i]), ch.size, m_write);
        i += ch.size;
    }
    Store(Cell{CellEndCode, CellControl, 1});
    OpenRow(m_write);
    if (++m_lineCount > MaxLines)
        DropLines(1);
}

void CellRing::Rewrap()
{
    const int start = RowStart(0);
    m_width = IsContinuation(0) ? m_indent : 0;
    if (m_rows.size() > RowCapacity) {
        m_rows.assign(RowCapacity, 0);
        m_rows.shrink_to_fit();
    }
    m_first = m_next = 0;
    m_rows[0] = start;
    m_rowCells = 0;
    m_break = -1;
    for (int i = start; i != m_write;) {
        const Cell& cell = m_cells[i];
        if (IsEndCell(cell)) {
            i = Wrap(i + 1, CellCapacity);
            OpenRow(i);
            m_width = 0;
            continue;
        }
        const int width = CellWidth(i);
        const int cells = Distance(i, CharEnd(i)) + 1;
        i = Wrap(i + cells, CellCapacity);
        Measure(cell, width, cells, i);
    }
}

CString CellRing::Text(int first, int last) const
{
    first = CharStart(first);
    last = CharEnd(last);
    std::string text;
    const int count = Distance(first, last) + 1;
    text.reserve(count);
    for (int k = 0; k < count; ++k) {
        const Cell& cell = At(first + k);
        if (IsEndCell(cell))
            text += "\r\n";
        else if (!IsControlCell(cell))
            text += char(cell.ch);
    }
    return CString(std::move(text));
}

int CellRing::GetText(char* buffer, int size) const
{
    int used = 0;
    for (int i = RowStart(0); i != m_write; i = Wrap(i + 1, CellCapacity)) {
        const Cell& cell = m_cells[i];
        const int need = IsEndCell(cell) ? 2 : IsControlCell(cell) ? 0 : 1;
        // The last two bytes of the buffer stay unused, no terminator is written, and a CR LF pair
        // is not split: with size 10 and 7 bytes used, an end cell stops the copy at 7.
        if (used + need > size - 2)
            break;
        if (need == 2) {
            buffer[used++] = '\r';
            buffer[used++] = '\n';
        } else if (need == 1) {
            buffer[used++] = char(cell.ch);
        }
    }
    return used;
}
