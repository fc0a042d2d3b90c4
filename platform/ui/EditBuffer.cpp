/*
 * Edits one string in place and keeps the anchor, the caret, a single undo step and the line table
 * as byte offsets into it. Whatever changes the text calls TextChanged, because stepping and
 * snapping to whole characters depend on whether the text is valid UTF-8 at that moment.
 * ReplaceSelection records the old bytes through Remember before it overwrites them, and Undo
 * turns that record round so that it can redo. The edits do not touch the line table: the caller
 * has to run Layout after a change before it relies on Lines or LineOf.
 */
#include "ui/EditBuffer.h"

#include "base/Cp1252.h"
#include "base/Utf8.h"

#include <algorithm>
#include <string_view>

// The offset must lie inside the text; the word functions test their bounds before they call this.
bool EditBuffer::IsWordChar(int offset) const
{
    const char ch = m_text[std::size_t(offset)];
    // Every byte of a UTF-8 character counts as a letter, so no word ends inside one.
    if (m_utf8 && static_cast<unsigned char>(ch) >= 0x80)
        return true;
    return IsCharAlphaNumeric(ch) || ch == '_';
}

void EditBuffer::TextChanged()
{
    // The text is judged as a whole: one stray 0xE9 byte makes every multi-byte character count as
    // separate bytes from then on. This has to run before CharStart is used on new text.
    m_utf8 = IsValidUtf8(m_text);
}

int EditBuffer::CharSize(int offset) const
{
    if (offset < 0 || offset >= Length() || !m_utf8)
        return 1;
    // Never below 1, so loops that advance by this size always move on.
    return std::max(1, DecodeUtf8(std::string_view(m_text).substr(std::size_t(offset))).size);
}

int EditBuffer::CharStart(int offset) const
{
    offset = std::clamp(offset, 0, Length());
    if (!m_utf8)
        return offset;
    // In "a" followed by the bytes C3 A9, offset 2 moves back to 1. Offset 3, the end, is a
    // boundary already and is not read.
    while (offset > 0 && offset < Length() && IsUtf8Continuation(static_cast<unsigned char>(m_text[std::size_t(offset)])))
        --offset;
    return offset;
}

int EditBuffer::NextChar(int offset) const
{
    offset = CharStart(offset);
    // For CR LF the break length 2 wins over the character size 1. The minimum is needed at the
    // end of the text, where CharSize still reports 1.
    return std::min(Length(), offset + std::max(BreakAt(offset), CharSize(offset)));
}

int EditBuffer::PreviousChar(int offset) const
{
    offset = CharStart(offset);
    if (offset <= 0)
        return 0;
    if (const int brk = BreakBefore(offset))
        return offset - brk;
    // One byte back may land inside a character, so CharStart finds its first byte.
    return CharStart(offset - 1);
}

// The limit is not applied to text set this way.
void EditBuffer::SetText(std::string text)
{
    m_text = std::move(text);
    TextChanged();
    m_anchor = m_caret = 0;
    m_undo.reset();
}

void EditBuffer::SetSel(int start, int end)
{
    const int length = Length();
    if (start < 0) {
        m_anchor = m_caret = CharStart(std::clamp(m_caret, 0, length));
        return;
    }
    if (end < 0)
        end = length;
    m_anchor = CharStart(start);
    m_caret = CharStart(end);
}

void EditBuffer::MoveCaret(int to, bool extend)
{
    m_caret = CharStart(to);
    if (!extend)
        m_anchor = m_caret;
}

void EditBuffer::SetLimit(int limit)
{
    // Only later replacements are checked against the limit; a text that is already longer stays.
    m_limit = limit <= 0 ? 0x7FFFFFFE : limit;
}

bool EditBuffer::ReplaceSelection(const std::string& text, UndoAs undo)
{
    const int start = SelStart(), end = SelEnd();
    // With limit 10, length 9 and 3 bytes selected, the room is 10 - 6 = 4, so "abcdef" goes in as
    // "abcd" and the result is false. The room is negative when the text already exceeds the
    // limit; the selection is then still removed but nothing is inserted.
    const long long room = static_cast<long long>(m_limit) - (Length() - (end - start));
    std::string insert = text;
    bool whole = true;
    if (room < static_cast<long long>(insert.size())) {
        // Never split a character.
        insert.resize(Utf8Prefix(insert, std::size_t(std::max<long long>(0, room))));
        // Nor a CR LF pair.
        if (!insert.empty() && insert.back() == '\r')
            insert.pop_back();
        whole = false;
    }
    // Has to come before the replacement, since it copies the removed bytes out of m_text.
    Remember(start, end, int(insert.size()), undo);
    m_text.replace(std::size_t(start), std::size_t(end - start), insert);
    TextChanged();
    m_anchor = m_caret = start + int(insert.size());
    return whole;
}

void EditBuffer::Remember(int start, int end, int inserted, UndoAs undo)
{
    if (undo == UndoAs::Nothing) {
        m_undo.reset();
        return;
    }
    // Nothing removed and nothing inserted: the earlier step stays available.
    if (start == end && inserted == 0)
        return;
    const std::string removed = m_text.substr(std::size_t(start), std::size_t(end - start));
    if (undo == UndoAs::Typing && m_undo && m_undo->typing) {
        UndoStep& step = *m_undo;
        // Two characters typed at 5 make a step with at 5 and inserted 2, so typing joins it only
        // at 7. Typing elsewhere, or over a selection, starts a new step.
        const int typedEnd = step.at + step.inserted;
        if (removed.empty() && start == typedEnd) {
            step.inserted += inserted;  // typing on
            return;
        }
        if (inserted == 0 && end == typedEnd && start >= step.at) {
            step.inserted -= end - start;  // backspacing over what was typed
            return;
        }
        // With "e" removed at 5, a further Backspace over "d" moves the step to 4 and makes it
        // "de". Delete leaves the position alone and appends instead.
        if (inserted == 0 && step.inserted == 0 && end == step.at) {
            step.at = start;  // backspacing on
            step.removed.insert(0, removed);
            return;
        }
        if (inserted == 0 && step.inserted == 0 && start == step.at) {
            step.removed += removed;  // deleting on
            return;
        }
    }
    m_undo = UndoStep{start, inserted, removed, undo == UndoAs::Typing};
}

bool EditBuffer::Undo()
{
    if (!m_undo)
        return false;
    UndoStep& step = *m_undo;
    const int at = std::clamp(step.at, 0, Length());
    const int inserted = std::clamp(step.inserted, 0, Length() - at);
    std::string taken = m_text.substr(std::size_t(at), std::size_t(inserted));
    m_text.replace(std::size_t(at), std::size_t(inserted), step.removed);
    TextChanged();
    m_anchor = at;
    m_caret = at + int(step.removed.size());
    // After "abc" was typed over "x" at 4, undoing puts "x" back and leaves the step {4, 1,
    // "abc"}, which the next Undo swaps again. Typing is false so that new characters do not join
    // it.
    step = UndoStep{at, int(step.removed.size()), std::move(taken), false};
    return true;
}

// Between words the offset comes back unchanged, as it does from WordEnd, so the two then enclose
// nothing.
int EditBuffer::WordStart(int offset) const
{
    offset = std::clamp(offset, 0, Length());
    while (offset > 0 && IsWordChar(offset - 1))
        --offset;
    return offset;
}

int EditBuffer::WordEnd(int offset) const
{
    offset = std::clamp(offset, 0, Length());
    while (offset < Length() && IsWordChar(offset))
        ++offset;
    return offset;
}

// In "foo  bar", offset 5 first skips the blanks back to 3 and then the word back to 0.
int EditBuffer::PreviousWord(int offset) const
{
    offset = std::clamp(offset, 0, Length());
    while (offset > 0 && !IsWordChar(offset - 1))
        --offset;
    return WordStart(offset);
}

int EditBuffer::NextWord(int offset) const
{
    offset = WordEnd(offset);
    while (offset < Length() && !IsWordChar(offset))
        ++offset;
    return offset;
}

int EditBuffer::BreakAt(int offset) const
{
    if (offset < 0 || offset >= Length())
        return 0;
    if (m_text[std::size_t(offset)] == '\n')
        return 1;
    // A lone CR is not a break.
    if (m_text[std::size_t(offset)] == '\r' && offset + 1 < Length() && m_text[std::size_t(offset + 1)] == '\n')
        return 2;
    return 0;
}

int EditBuffer::BreakBefore(int offset) const
{
    if (offset <= 0 || offset > Length() || m_text[std::size_t(offset - 1)] != '\n')
        return 0;
    return offset >= 2 && m_text[std::size_t(offset - 2)] == '\r' ? 2 : 1;
}

void EditBuffer::Layout(bool multiLine, int width, const Advance& advance)
{
    m_lines.clear();
    if (!multiLine) {
        m_lines.push_back(Line{0, Length()});
        return;
    }
    int start = 0;
    while (true) {
        int x = 0;
        int lastBlank = -1;  // offset after the last blank that still fitted
        int i = start;
        bool wrapped = false;
        while (i < Length() && !BreakAt(i)) {
            const char ch = m_text[std::size_t(i)];
            const int next = advance(x, i);
            // A blank may hang over the edge, and the test i > start lets each line take at least
            // one character, so a very narrow width cannot loop for ever.
            if (width > 0 && next > width && i > start && ch != ' ') {
                // With width 50 and characters 10 wide, "abc defg" overflows at "e"; the last
                // blank ended at 4, so the lines are 0 to 4 and 4 to 8.
                const int cut = lastBlank > start ? lastBlank : i;
                m_lines.push_back(Line{start, cut});
                start = cut;
                wrapped = true;
                break;
            }
            x = next;
            i += CharSize(i);
            if (ch == ' ')
                lastBlank = i;
        }
        if (wrapped)
            continue;
        // A text that ends in a break gets an empty last line: "ab\n" gives 0 to 2 and 3 to 3.
        m_lines.push_back(Line{start, i});
        const int brk = BreakAt(i);
        if (!brk)
            break;
        start = i + brk;
    }
}

int EditBuffer::LineOf(int offset) const
{
    // The last line that starts at or before offset; a wrap point belongs to the next line.
    auto it = std::upper_bound(m_lines.begin(), m_lines.end(), offset, [](int value, const Line& line) { return value < line.start; });
    // The search relies on the line starts rising, the order in which Layout adds them.
    return it == m_lines.begin() ? 0 : int(it - m_lines.begin()) - 1;
}
