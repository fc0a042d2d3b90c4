#include "windows/TabListBox.h"

#include "base/Utf8.h"
#include "core/ReportBug.h"
#include "gfx/DC.h"
#include "ui/ClientDC.h"
#include "ui/DialogUnits.h"

#include <algorithm>
#include <string_view>

void CTabListBox::SetTabStops(int count, const int* stops)
{
    if (count > kMaxStops)
        ReportBug("TabListBox", 86);
    // Only as many stops as the array holds, however many were given.
    m_count = std::clamp(count, 0, kMaxStops);
    for (int i = 0; i < m_count; ++i)
        m_stops[i] = stops ? stops[i] : 0;
    m_stops[m_count] = 32000;
    SendMessage(LB_SETTABSTOPS, WPARAM(m_count), reinterpret_cast<LPARAM>(m_stops));
}

CString CTabListBox::CutToColumns(const CString& text)
{
    const int baseX = LOWORD(GetDialogBaseUnits());
    CClientDC dc(this);
    if (CFont* font = GetFont())
        dc.SelectObject(font);
    CString result;
    int start = 0;
    int column = 0;
    int tab = text.Find('\t');
    while (tab >= 0) {
        CString piece = text.Mid(start, tab - start + 1);
        // Columns past the last stop (and the one after it) have no width to keep to.
        if (column <= m_count) {
            const int width = column == 0 ? m_stops[0] : m_stops[column] - m_stops[column - 1];
            const int limit = width * baseX / 4;
            auto measure = [&](const CString& s) { return dc.GetTextExtent(s, s.GetLength() - 1).cx; };
            while (measure(piece) >= limit) {
                if (piece.Right(4) != "...\t") {
                    piece = piece.Left(piece.GetLength() - 1) + "...\t";
                } else if (piece.GetLength() > 4) {
                    // The last character before the dots goes whole.
                    const std::string_view kept = piece.view().substr(0, std::size_t(piece.GetLength() - 4));
                    piece = CString(kept.substr(0, Utf8Prefix(kept, kept.size() - 1))) + "...\t";
                } else {
                    // Not even the dots fit: the column stays empty.
                    piece = "\t";
                    break;
                }
            }
        }
        result += piece;
        start = tab + 1;
        tab = text.Find('\t', start);
        ++column;
    }
    result += text.Mid(start);
    return result;
}

int CTabListBox::AddTabbedString(const CString& text)
{
    return AddString(CutToColumns(text));
}
