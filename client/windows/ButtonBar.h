// ButtonBar: what the two picture-button bars (the main window's control bar and every channel
// window's buttons) share. Each draws three pictures of the whole bar: normal, pressed (or
// alternate) and hovered; each button is a one-character code with a region for hit testing and
// clipping. The bar's window hands its messages to HandleMessage and paints with Paint; the
// pointer logic (hover look, press, drag off and back, release, sounds, and the 100 ms timer that
// ends the hover look once the cursor has left) lives here, and the window answers, as Host,
// which buttons take the hover look or a press, how the bar looks at rest, and what a release does.
#pragma once

#include "gfx/Rgn.h"
#include "ui/Point.h"
#include "windows/RawBitmap.h"

#include <initializer_list>
#include <memory>
#include <vector>

class CDC;
class CWnd;

class ButtonBar {
public:
    class Host {
    public:
        virtual BOOL TakesHover(char code) const = 0;
        virtual BOOL TakesPress(char code) const = 0;
        // Draws the whole bar at rest; the device may be clipped to one button.
        virtual void DrawResting(CDC& dc) = 0;
        // The button was released over itself. It runs last: it may open a modal window or close
        // the bar.
        virtual void Act(char code) = 0;

    protected:
        ~Host() = default;
    };

    // source: the name bugs are reported under. The pictures are loaded here.
    ButtonBar(CWnd& window, Host& host, const char* source, const char* normal, const char* pressed,
              const char* hovered);
    ~ButtonBar();
    ButtonBar(const ButtonBar&) = delete;
    ButtonBar& operator=(const ButtonBar&) = delete;

    // A button made of the rectangles given (right and bottom exclusive); the hit test tries the
    // buttons in the order they were added.
    void AddButton(char code, std::initializer_list<RECT> rects);
    // The code of the first button whose region holds the point, or 0.
    char HitTest(POINT point) const;
    // The button's region, or null for a code that names none.
    const CRgn* RegionOf(char code) const;

    const RawBitmap& Normal() const { return m_normal; }
    const RawBitmap& Pressed() const { return m_pressed; }
    const RawBitmap& Hovered() const { return m_hovered; }

    char GetHovered() const { return m_hoveredCode; }
    BOOL IsPressed() const { return m_down; }

    // The window's pointer, cancel-mode and timer messages: TRUE when the message was one of
    // them (the window then answers 0).
    BOOL HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    // The resting bar, then the hovered or pressed button over it.
    void Paint(CDC& dc);

    // The timer manager's 100 ms window timer; stopped again by StopTimer or the destructor.
    void StartTimer();
    void StopTimer();

private:
    struct Button {
        char code;
        CRgn region;
    };

    void OnMouseMove(CPoint point);
    void OnLButtonDown(CPoint point);
    void OnLButtonUp(CPoint point);
    void OnCancelMode();
    void OnTimer();
    // The picture clipped to the button's region, drawn now.
    void DrawButton(char code, const RawBitmap& image);
    void DrawRestingButton(char code);
    // A code that names no button is a bug.
    const CRgn* Lookup(char code, int line) const;

    CWnd& m_window;
    Host& m_host;
    const char* m_source;
    RawBitmap m_normal;
    RawBitmap m_pressed;
    RawBitmap m_hovered;
    std::vector<std::unique_ptr<Button>> m_buttons;
    BOOL m_down = FALSE;     // the mouse is captured by a press
    BOOL m_inside = FALSE;   // the cursor is over the pressed button
    char m_pressedCode = 0;
    char m_hoveredCode = 0;
    HWND m_timerWindow = nullptr;
};
