// EditBuffer: the text of an edit control with its selection, its limit, its one step of undo
// and its lines, apart from any window. Offsets are byte offsets into the text; a multi-line
// text breaks its lines at CR LF (or a lone LF) and, when wrapping, at the last blank that fits.
// A text that is valid UTF-8 as a whole is made of its UTF-8 characters: the caret, the
// selection, deleting, cutting to the limit and wrapping all keep them whole. Any other text is
// code page 1252, a character a byte.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

class EditBuffer {
public:
    struct Line {
        int start = 0;
        int end = 0;  // the line's last character + 1, without the line break
    };

    // How a replacement is remembered for Undo: typed characters, Backspace and Delete join the
    // step before them while they continue it; a separate step (a paste, a cut) stands alone;
    // a replacement that cannot be undone forgets the step there was.
    enum class UndoAs { Typing, Step, Nothing };

    const std::string& Text() const { return m_text; }
    int Length() const { return int(m_text.size()); }
    bool Utf8() const { return m_utf8; }
    // The bytes of the character at offset (1 past the end), the start of the character that
    // holds offset, and the offsets of the characters after and before it (a line break counts
    // as one character).
    int CharSize(int offset) const;
    int CharStart(int offset) const;
    int NextChar(int offset) const;
    int PreviousChar(int offset) const;
    // Replaces everything; the caret goes to the start, nothing selected, nothing to undo.
    void SetText(std::string text);

    // The selection runs from the anchor to the caret (either way round).
    int Anchor() const { return m_anchor; }
    int Caret() const { return m_caret; }
    int SelStart() const { return std::min(m_anchor, m_caret); }
    int SelEnd() const { return std::max(m_anchor, m_caret); }
    bool HasSelection() const { return m_anchor != m_caret; }
    // Offsets are clamped to the text and moved to the start of their character; a start of -1
    // removes the selection, an end of -1 is the end of the text.
    void SetSel(int start, int end);
    // Moves the caret; with `extend` the anchor stays.
    void MoveCaret(int to, bool extend);

    // The most bytes the text may hold.
    int Limit() const { return m_limit; }
    void SetLimit(int limit);

    // Puts `text` in place of the selection, cut to what the limit leaves room for; the caret
    // ends after it. Returns false when something had to be cut off.
    bool ReplaceSelection(const std::string& text, UndoAs undo = UndoAs::Step);

    bool CanUndo() const { return m_undo.has_value(); }
    // Puts back what the last step replaced and selects it; undoing again redoes the step.
    bool Undo();
    void ForgetUndo() { m_undo.reset(); }

    // Word boundaries for Ctrl+arrows and double clicks.
    int WordStart(int offset) const;
    int WordEnd(int offset) const;
    int PreviousWord(int offset) const;
    int NextWord(int offset) const;
    // The length of the line break starting at offset (2 for CR LF, 1 for LF, else 0).
    int BreakAt(int offset) const;
    // The length of the line break ending at offset.
    int BreakBefore(int offset) const;

    // Lines. Multi-line texts wrap at `width` when it is above 0 (`advance` gives the pen
    // position after the character at offset drawn at x); a single-line text is one line.
    using Advance = std::function<int(int x, int offset)>;
    void Layout(bool multiLine, int width, const Advance& advance);
    const std::vector<Line>& Lines() const { return m_lines; }
    int LineOf(int offset) const;

private:
    // The last step: `inserted` bytes at `at` took the place of `removed`.
    struct UndoStep {
        int at = 0;
        int inserted = 0;
        std::string removed;
        bool typing = false;
    };
    void Remember(int start, int end, int inserted, UndoAs undo);
    void TextChanged();
    bool IsWordChar(int offset) const;

    std::string m_text;
    bool m_utf8 = true;
    int m_anchor = 0;
    int m_caret = 0;
    int m_limit = 0x7FFFFFFE;
    std::vector<Line> m_lines{Line{}};
    std::optional<UndoStep> m_undo;
};
