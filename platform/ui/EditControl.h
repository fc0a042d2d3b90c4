// The behaviour of edit windows: typing, selecting with keys and mouse, the clipboard, undo and
// the right-button menu, the limit, read-only text, line queries, scrolling and drawing.
#pragma once

#include "ui/Control.h"
#include "ui/EditBuffer.h"
#include "ui/FlatScrollBar.h"

#include <optional>

struct TextMeasure;

class EditControl : public Control {
public:
    const char* ClassName() const override { return "Edit"; }
    LRESULT Proc(UINT message, WPARAM wParam, LPARAM lParam) override;

    const EditBuffer& Buffer() const { return m_buffer; }

private:
    bool MultiLine() const;
    bool ReadOnly() const;
    const TextMeasure& Measure() const;
    RECT TextArea() const;
    int LineHeight() const;
    int VisibleLines() const;
    // The room the character at offset takes when drawn at x (tabs reach the next stop); size
    // receives its bytes.
    int CharWidth(int offset, int x, int* size) const;
    // The x of each offset of a line, relative to the line's start.
    int XOf(int offset) const;
    int OffsetAt(POINT client) const;
    void Relayout();
    void ScrollToCaret();
    void UpdateScrollBar();
    void ScrollLines(int first);

    // An edit made by the user (or EM_REPLACESEL): EN_UPDATE and EN_CHANGE follow.
    void UserReplace(std::string text, EditBuffer::UndoAs undo = EditBuffer::UndoAs::Step);
    void Changed();
    void Select(int start, int end);
    void KeyDown(UINT key);
    void Char(UINT ch);
    void Copy();
    void Paste();
    void Cut();
    void Clear(EditBuffer::UndoAs undo = EditBuffer::UndoAs::Step);
    bool Undo();
    // The right-button menu, at a screen point or (from the keyboard) under the caret.
    void ContextMenu(std::optional<POINT> screen);
    std::string Selected() const;
    void Paint();
    // The colours the parent asks for (WM_CTLCOLOREDIT), in place of the system's.
    void AskColours(CDC& dc, COLORREF& back, COLORREF& ink) const;
    UINT DlgCode(const MSG* msg) const;
    void OnVScroll(UINT code, int position);

    EditBuffer m_buffer;
    bool m_modified = false;
    bool m_dragging = false;
    int m_firstLine = 0;
    int m_scrollX = 0;
    int m_layoutWidth = -1;
    char m_password = 0;
    bool m_passwordSet = false;
    FlatScrollBar m_vbar;
};
