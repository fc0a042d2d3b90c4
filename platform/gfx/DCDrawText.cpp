// DrawText: prefix characters, line breaks, word wrapping, tabs, ellipsis and alignment.
#include "gfx/DC.h"

#include "gfx/Cp1252Unicode.h"
#include "gfx/FontFace.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct Line {
    std::string text;
    // A byte offset into text, so it indexes the vector from Advances directly. Every step that
    // cuts or splits a line has to rebase it or reset it to -1.
    int underline = -1;  // index of the character shown underlined, -1 for none
};

// Lines are laid out by bytes: a UTF-8 character's advance stands at its first byte, and its
// other bytes advance nothing. Whether the text is UTF-8 is decided once, for the whole text.
class Layout {
public:
    // A tab stop is eight average character widths. The floor of 1 keeps m_tab above zero, because
    // Advances divides by it.
    Layout(FontFace& face, UINT format, bool utf8)
        : m_face(face), m_format(format), m_tab(8 * std::max(1, face.AverageWidth())), m_utf8(utf8)
    {
    }

    bool Utf8() const { return m_utf8; }

    // Pen advance of each byte of a line, tabs expanded to the next stop when asked.
    std::vector<int> Advances(const std::string& text) const
    {
        // Starts as all zeros, and the loop writes only the first byte of each character, so the
        // other bytes keep an advance of 0.
        std::vector<int> advances(text.size());
        int x = 0;
        for (std::size_t i = 0; i < text.size();) {
            const BYTE ch = static_cast<BYTE>(text[i]);
            if (ch == '\t' && (m_format & DT_EXPANDTABS)) {
                // Goes to the next stop strictly after x: with stops 48 apart, a tab at x 50
                // advances 46 to 96, and one exactly at 48 advances a full 48.
                advances[i] = (x / m_tab + 1) * m_tab - x;
                x += advances[i++];
                continue;
            }
            const Utf8Char shown = ShownChar(std::string_view(text).substr(i), m_utf8);
            advances[i] = shown.size == 1 ? m_face.Advance(ch) : m_face.GetCharGlyph(shown.codePoint).advance;
            x += advances[i];
            i += std::size_t(shown.size);
        }
        return advances;
    }

    int Width(const std::string& text) const
    {
        // Measures from pen position 0. With expanded tabs the width depends on where the text
        // starts, so widths of pieces can't simply be added up.
        int width = 0;
        for (int a : Advances(text))
            width += a;
        return width;
    }

    // Greedy wrapping between words; a word wider than the line stays whole on a line of its own.
    void Wrap(const std::string& paragraph, int underline, int width, std::vector<Line>& out) const
    {
        std::size_t i = 0;
        const std::size_t n = paragraph.size();
        // The body runs before the test, so an empty paragraph still gives one empty line and
        // blank lines keep their height.
        do {
            const std::size_t start = i;
            // The line accepted so far is [start, end). Each round tries to extend it by the
            // spaces at j plus the word after them.
            std::size_t end = start, j = start;
            while (j < n) {
                std::size_t k = j;
                while (k < n && paragraph[k] == ' ')
                    ++k;
                std::size_t m = k;
                while (m < n && paragraph[m] != ' ')
                    ++m;
                // The end != start test accepts the first word unmeasured, which guarantees
                // progress. With 1-pixel characters and width 5, "aa bb cc" takes "aa bb" (5),
                // rejects "aa bb cc" (8), and leaves "cc" for the next line.
                if (end != start && Width(paragraph.substr(start, m - start)) > width)
                    break;
                end = m;
                j = m;
            }
            Line line{paragraph.substr(start, end - start)};
            // Only the line that contains the marked character gets the mark, rebased to that
            // line's start.
            if (underline >= int(start) && underline < int(end))
                line.underline = underline - int(start);
            out.push_back(std::move(line));
            // Spaces at a wrap point belong to neither line. Those at the start of the paragraph
            // are kept, because the first line starts before them.
            i = end;
            while (i < n && paragraph[i] == ' ')
                ++i;
        } while (i < n);
    }

    // Cuts a line that is too wide and ends it with "...".
    void Ellipsis(Line& line, int width) const
    {
        if (Width(line.text) <= width)
            return;
        const int dots = Width("...");
        std::string kept = line.text;
        // With 10-pixel characters and width 75, ten characters shrink to four: 40 + 30 fits, 50 +
        // 30 does not. If even the dots are too wide, the line becomes just "...". UTF-8 text is
        // cut through Utf8Prefix because a character may span several bytes.
        while (!kept.empty() && Width(kept) + dots > width)
            kept.resize(m_utf8 ? Utf8Prefix(kept, kept.size() - 1) : kept.size() - 1);
        // The marked character was cut away; keeping the index would underline one of the dots.
        if (line.underline >= int(kept.size()))
            line.underline = -1;
        line.text = kept + "...";
    }

private:
    FontFace& m_face;
    UINT m_format;
    int m_tab;
    bool m_utf8;
};

// Removes prefix characters: "&&" shows one "&", "&x" shows x underlined (the last one counts).
std::string StripPrefixes(const char* text, int count, int& underline)
{
    std::string out;
    underline = -1;
    for (int i = 0; i < count; ++i) {
        if (text[i] != '&') {
            out += text[i];
            continue;
        }
        if (i + 1 < count && text[i + 1] == '&') {
            out += '&';
            ++i;
        } else if (i + 1 < count) {
            // The index refers to the output, where the next pass appends the character: "Sa&ve"
            // gives "Save" and 2. A single "&" at the very end is dropped and marks nothing.
            underline = int(out.size());
        }
    }
    return out;
}

} // namespace

// Text is stripped of prefixes, split into lines, wrapped and shortened before the measuring and
// drawing paths part, so DT_CALCRECT measures the same lines that a drawing call shows. A negative
// count means the text ends at its NUL.
int CDC::DrawText(LPCTSTR text, int count, LPRECT rect, UINT format)
{
    if (!text || !rect)
        return 0;
    if (count < 0)
        count = int(std::strlen(text));
    if (count == 0) {
        if (format & DT_CALCRECT) {
            rect->right = rect->left;
            rect->bottom = rect->top;
        }
        return 0;
    }
    FontFace& face = Font().Face();
    // Subtracted in 64 bits and then saturated, so extreme coordinates can't overflow.
    const int rectWidth = Saturate((long long)rect->right - rect->left);

    int underline = -1;
    const std::string plain = (format & DT_NOPREFIX) ? std::string(text, std::size_t(count)) : StripPrefixes(text, count, underline);
    const Layout layout(face, format, IsValidUtf8(plain));

    std::vector<Line> lines;
    if (format & DT_SINGLELINE) {
        lines.push_back(Line{plain, underline});
    } else {
        std::size_t start = 0;
        while (true) {
            std::size_t end = plain.find_first_of("\r\n", start);
            const std::string paragraph = plain.substr(start, end == std::string::npos ? std::string::npos : end - start);
            // The mark is an offset into the whole text and becomes one into the paragraph: with
            // "ab\ncd" and underline 4, the second paragraph starts at 3 and gets 1.
            const int mark = underline >= int(start) && underline < int(start + paragraph.size()) ? underline - int(start) : -1;
            if (format & DT_WORDBREAK)
                layout.Wrap(paragraph, mark, rectWidth, lines);
            else
                lines.push_back(Line{paragraph, mark});
            if (end == std::string::npos)
                break;
            // "\r\n" is one break, a lone "\r" or "\n" also one. Text that ends in a break yields
            // a last empty line, which counts in the height.
            start = end + (plain.compare(end, 2, "\r\n") == 0 ? 2 : 1);
        }
    }
    // Applied to every line, and before measuring, so the widths below are those of the shortened
    // text.
    if (format & DT_END_ELLIPSIS)
        for (Line& line : lines)
            layout.Ellipsis(line, rectWidth);

    const int lineHeight = face.Height();
    const int total = Saturate((long long)lineHeight * (long long)lines.size());
    if (format & DT_CALCRECT) {
        int widest = 0;
        for (const Line& line : lines)
            widest = std::max(widest, layout.Width(line.text));
        // The top left corner stays and nothing is drawn.
        rect->right = Saturate((long long)rect->left + widest);
        rect->bottom = Saturate((long long)rect->top + total);
        return total;
    }

    int y = rect->top;
    // Vertical alignment applies to single lines only. A 16-pixel line centred in a height of 30
    // starts 7 below the top; in a height of 10 it starts 3 above it.
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER)
            y = Saturate(rect->top + ((long long)rect->bottom - rect->top - lineHeight) / 2);
        else if (format & DT_BOTTOM)
            y = Saturate((long long)rect->bottom - lineHeight);
    }
    const RECT limit = ToSurface(*rect);
    const RECT* clip = (format & DT_NOCLIP) ? nullptr : &limit;
    const COLORREF colour = Resolve(m_state.textColour);
    for (std::size_t i = 0; i < lines.size(); ++i, y = Saturate((long long)y + lineHeight)) {
        const Line& line = lines[i];
        // Taken while the tabs are still in the text. Below, each tab becomes one space, byte for
        // byte, so the space is drawn with the tab's advance and the indexes still match.
        const std::vector<int> advances = layout.Advances(line.text);
        int width = 0;
        for (int a : advances)
            width += a;
        int x = rect->left;
        // A line wider than the rectangle starts left of it: width 70 in 50 gives an offset of
        // -10.
        if (format & DT_CENTER)
            x = Saturate(rect->left + ((long long)rectWidth - width) / 2);
        else if (format & DT_RIGHT)
            x = Saturate((long long)rect->right - width);
        std::string shown = line.text;
        if (format & DT_EXPANDTABS)
            std::replace(shown.begin(), shown.end(), '\t', ' ');
        const POINT s = ToSurface(x, y);
        DrawRun(s.x, s.y, shown.data(), int(shown.size()), advances.data(), m_state.bkMode == OPAQUE, clip, layout.Utf8());
        // This marks the single prefix character and is separate from the underline DrawRun draws
        // for an underlined font.
        if (line.underline >= 0) {
            int ux = s.x;
            for (int k = 0; k < line.underline; ++k)
                ux += advances[std::size_t(k)];
            const int top = s.y + face.Ascent() + face.UnderlineOffset();
            RECT mark{ux, top, ux + advances[std::size_t(line.underline)], top + face.LineThickness()};
            if (clip)
                mark = RECT{std::max(mark.left, clip->left), std::max(mark.top, clip->top), std::min(mark.right, clip->right),
                            std::min(mark.bottom, clip->bottom)};
            FillSurface(mark, colour);
        }
    }
    // After the loop y lies one line height past the last line, so taking off all the lines gives
    // the distance from the rectangle's top to the first line. For a centred or bottom line the
    // result runs from that top to the text's bottom: offset 7 and height 16 return 23.
    const long long offset = (long long)y - (long long)lineHeight * (long long)lines.size() - rect->top;
    return (format & DT_SINGLELINE) && (format & (DT_VCENTER | DT_BOTTOM)) ? Saturate(offset + total) : total;
}
