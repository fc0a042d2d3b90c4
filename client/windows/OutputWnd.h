// COutputWnd: the scrolling text pane of every chat window and of the control
// bar. It keeps a bounded history of cell text, wraps it to its width with a
// hanging indent, paints it over the window's scheme (background, pictures,
// hot spots), lets the user select and copy text, and opens web addresses that
// are clicked.
#pragma once

#include "core/SuppressOutput.h"
#include "ui/Wnd.h"
#include "windows/CellRing.h"
#include "windows/CellText.h"

#include <memory>
#include <utility>
#include <vector>

class CScheme;
class CSchemeHotspot;
class RgbImage;

class COutputWnd : public CWnd {
public:
    // Sent to the parent when the pane has taken another scheme.
    static constexpr UINT UM_SchemeChanged = 0x9241;

    // mode 0 keeps the focus it is given; any other passes it to the parent.
    explicit COutputWnd(int mode);
    ~COutputWnd() override;

    // A visible child with a vertical scroll bar.
    virtual BOOL Create(const RECT& rect, CWnd* parent, UINT id);

    // Appends a line (marked for web addresses and highlight words).
    void AddText(CellText line);
    void Clear();
    // The whole history as plain text, a line end as CR LF, no terminating
    // zero; stops before size - 2 bytes. Returns the bytes written.
    int GetText(char* buffer, int size) const;

    void PageUp();
    void PageDown();
    void ScrollToTop();
    void ScrollToBottom();

    // The scheme manager's list changed: take the parent's scheme again.
    void CheckScheme();
    // A channel window names its channel here; the user menu opened on a
    // nick in the pane acts in it. Empty for every other window.
    void SetChannelName(const CString& channel) { m_channelName = channel; }

    // A selection made with the mouse stays shown until the next press in the pane, and can
    // be copied again (Ctrl+C here or in the window's input line).
    bool HasSelection() const { return m_selected; }
    void CopySelection();

protected:
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    void OnSize(UINT type, int cx, int cy);
    void OnSetFocus(CWnd* oldWnd);
    void OnVScroll(UINT code, UINT position, CScrollBar* bar);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    void OnRButtonUp(UINT flags, CPoint point);
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    void OnCancelMode();
    DECLARE_MESSAGE_MAP()

private:
    struct Hotspot {
        const CSchemeHotspot* item;
        std::unique_ptr<RgbImage> over;  // pre-rendered states, null when the state has no picture
        std::unique_ptr<RgbImage> down;
        POINT overAt{};
        POINT downAt{};
    };
    // What a scheme draws under the text at one pane size. Panes of the same scheme and size
    // (every channel window maximised) share one.
    struct Backdrop {
        std::unique_ptr<RgbImage> background;
        std::vector<Hotspot> hotspots;
    };

    CScheme* CurrentScheme() const;
    void LoadLayout();
    void BuildBackground();
    static std::shared_ptr<const Backdrop> MakeBackdrop(const CScheme& scheme, int width, int height);
    int HotspotCount() const { return m_backdrop ? int(m_backdrop->hotspots.size()) : 0; }
    void Scroll(UINT code, int thumb);
    void UpdateScrollBar();
    int TotalRows() const { return m_ring.GetDiscarded() + m_ring.GetRowCount(); }
    int BottomPosition() const;

    void DrawText(RgbImage& image, const RECT& area);
    void DrawRow(RgbImage& image, int row, int y);
    // The cell index under a client point, or -1.
    int HitTest(CPoint point) const;
    int RowAt(int y) const;
    int RowEnd(int row) const;
    int RowLeft(int row) const;
    bool IsSelected(int cell) const;
    // The selection's first and last cell, in the order the text runs.
    std::pair<int, int> SelectionSpan() const;
    void DropSelection();

    int HotspotAt(CPoint point) const;
    void PlayHotspotSound(int slot, const char* event) const;
    void EndHotspot();
    CString CollectRun(int cell, BYTE style, int limit) const;
    void OpenLink(int cell);

    int m_mode;
    CString m_channelName;
    CellRing m_ring;
    CellRing::WidthTable m_widths{};

    CScheme* m_scheme = nullptr;
    bool m_layoutValid = false;
    int m_clientWidth = 0;
    int m_clientHeight = 0;
    RECT m_text{};  // the text box for the client size
    int m_firstOffset = 0;
    int m_continuationIndent = 0;
    int m_lineHeight = 1;
    int m_linesPerPage = 1;
    std::shared_ptr<const Backdrop> m_backdrop;

    int m_scrollPos = 0;
    bool m_follow = true;
    int m_yOffset = -1;

    bool m_selecting = false;  // the button is down and the end follows the mouse
    bool m_selected = false;   // a finished selection is shown
    int m_anchor = 0;
    int m_end = 0;

    int m_hot = -1;  // the hot spot being tracked
    bool m_hotOver = false;
    bool m_hotDown = false;
};
