// FlatScrollBar: a scroll bar drawn and worked inside a control's client area (list boxes,
// edits, trees and the scroll-bar control itself), in the classic look. The owner gives it its
// rectangle and range and passes it the mouse; it answers with SB_ codes for the owner to act on.
#pragma once

#include "ui/Messages.h"

#include <functional>

class CDC;

class FlatScrollBar {
public:
    enum class Part { None, LineUp, LineDown, PageUp, PageDown, Thumb };

    // The thickness of a bar.
    static constexpr int kSize = 16;
    // Timer id used on the owner's window while an arrow or the track is held.
    static constexpr UINT_PTR kRepeatTimer = 0x7F31;

    bool vertical = true;
    RECT rect{};
    int min = 0;
    int max = 0;
    int page = 0;  // 0: the thumb has the least size
    int pos = 0;

    // The largest position: max - page + 1 (or max without a page), at least min.
    int Limit() const;
    bool CanScroll() const { return Limit() > min; }
    void SetPos(int position);

    void Draw(CDC& dc, bool enabled) const;
    Part HitTest(POINT client) const;

    // Mouse handling on the owner's window (client co-ordinates). `scroll` is called with an
    // SB_ code and, for SB_THUMBTRACK and SB_THUMBPOSITION, the position under the mouse.
    // Each returns whether the bar took the event.
    using ScrollFn = std::function<void(UINT code, int position)>;
    bool ButtonDown(HWND owner, POINT client, const ScrollFn& scroll);
    bool MouseMove(HWND owner, POINT client, const ScrollFn& scroll);
    bool ButtonUp(HWND owner, POINT client, const ScrollFn& scroll);
    bool Timer(HWND owner, UINT_PTR id, const ScrollFn& scroll);
    // The press ended without a button-up (capture lost).
    void Cancel(HWND owner);
    bool Tracking() const { return m_held != Part::None; }

private:
    struct Geometry {
        RECT up, down, track, thumb;
    };
    Geometry Layout() const;
    int PositionAt(POINT client) const;
    UINT CodeOf(Part part) const;

    Part m_held = Part::None;
    bool m_over = false;   // the mouse is over the held part
    POINT m_last{};
    int m_grabOffset = 0;  // thumb drags: mouse offset from the thumb's start
    int m_trackPos = 0;
};
