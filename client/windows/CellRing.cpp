#include "windows/CellRing.h"

#include <algorithm>
#include <string>

CellRing::CellRing() : m_cells(new Cell[CellCapacity])
{
    Clear();
}

void CellRing::Clear()
{
    m_write = 0;
    m_oldest = CellCapacity - 1;
    m_rows.assign(RowCapacity, 0);
    m_rows.shrink_to_fit();
    m_first = m_next = 0;
    m_discarded = 0;
    m_lineCount = 0;
    m_cells[CellCapacity - 1] = Cell{CellEndCode, CellControl, 1};
}

void CellRing::SetLayout(const WidthTable* widths, int textWidth, int continuationIndent)
{
    m_widths = widths;
    m_textWidth = textWidth;
    m_indent = continuationIndent;
}

bool CellRing::IsContinuation(int row) const
{
    const int start = RowStart(row);
    return start != m_oldest && !IsEndCell(At(start - 1));
}

int CellRing::RowOf(int cell) const
{
    // Row starts rise with their distance from the oldest cell.
    const int target = Distance(RowStart(0), cell);
    int low = 0, high = GetRowCount() - 1;
    while (low < high) {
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
    if (m_write == m_oldest)
        DiscardHistory();
}

void CellRing::Measure(const Cell& cell, int after)
{
    if (IsControlCell(cell))
        return;
    m_width += Width(cell);
    ++m_rowCells;
    if (cell.ch == ' ') {
        m_break = after;
        m_breakWidth = m_width;
    }
    if (m_width >= m_textWidth) {
        if (m_break >= 0) {
            const int start = m_break;
            const int carried = Distance(start, after);
            m_width = m_width + m_indent - m_breakWidth;
            OpenRow(start);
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
    for (int i = 0; i < length; ++i) {
        Store(cells[i]);
        Measure(cells[i], m_write);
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
    for (int i = start; i != m_write; i = Wrap(i + 1, CellCapacity)) {
        const Cell& cell = m_cells[i];
        if (IsEndCell(cell)) {
            OpenRow(i + 1);
            m_width = 0;
        } else {
            Measure(cell, Wrap(i + 1, CellCapacity));
        }
    }
}

CString CellRing::Text(int first, int last) const
{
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
