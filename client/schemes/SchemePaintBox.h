// SchemePaintBox: a static of a scheme editor page that the page paints
// itself (colour swatches, the picture preview) and that reports clicks with
// their point. It takes over the static and goes with it.
#pragma once

#include "ui/Wnd.h"

#include <functional>

class CDC;
class CDialog;

class SchemePaintBox : public CWnd {
public:
    using Painter = std::function<void(CDC& dc, const RECT& client)>;
    using ClickHandler = std::function<void(POINT at)>;

    // Puts a new box on the page's static `id`; it deletes itself when the static goes.
    static SchemePaintBox* Attach(CDialog* page, UINT id, Painter painter, ClickHandler click = nullptr);

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override { delete this; }

private:
    SchemePaintBox(Painter painter, ClickHandler click) : m_painter(std::move(painter)), m_click(std::move(click)) {}

    Painter m_painter;
    ClickHandler m_click;
};
