// Composing and presenting a top-level window: an MDI frame of the screen's size with three
// children, each filled by a pane, as the client's main window has them. Measured: composing
// the frame's image from the back buffers, and the whole round of one line invalidated in a
// pane, painted, composed and handed to the display.
#include "Framework.h"
#include "ui/Compose.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

class Pane : public CWnd {
protected:
    void OnPaint()
    {
        CPaintDC dc(this);
        RECT r;
        GetClientRect(&r);
        dc.FillSolidRect(&r, RGB(255, 255, 255));
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Pane, CWnd)
    ON_WM_PAINT()
END_MESSAGE_MAP()

class PaneChild : public CMDIChildWnd {
public:
    Pane pane;

protected:
    void OnSize(UINT type, int cx, int cy)
    {
        CMDIChildWnd::OnSize(type, cx, cy);
        if (!pane.m_hWnd)
            pane.Create(nullptr, "pane", WS_CHILD | WS_VISIBLE | WS_VSCROLL, RECT{0, 0, cx, cy}, this, 1);
        else
            pane.MoveWindow(0, 0, cx, cy);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(PaneChild, CMDIChildWnd)
    ON_WM_SIZE()
END_MESSAGE_MAP()

void Pump()
{
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessage(&msg);
}

struct Desk {
    CMDIFrameWnd* frame = new CMDIFrameWnd;
    PaneChild* children[3] = {new PaneChild, new PaneChild, new PaneChild};

    Desk()
    {
        setenv("KESTRIN_DISPLAY", "headless", 0);
        frame->Create(nullptr, "Kestrin", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{0, 0, 1024, 768});
        for (PaneChild* child : children)
            child->Create(nullptr, "#channel", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CFrameWnd::rectDefault, frame);
        Pump();
    }
    ~Desk()
    {
        frame->DestroyWindow();
        Pump();
    }
};

void BM_ComposeFrame(benchmark::State& state)
{
    Desk desk;
    for (auto _ : state) {
        Surface image = ComposeWindow(desk.frame->m_hWnd);
        benchmark::DoNotOptimize(image.Data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ComposeFrame);

void BM_LineToScreen(benchmark::State& state)
{
    Desk desk;
    const RECT line{0, 100, 600, 117};
    for (auto _ : state) {
        desk.children[2]->pane.InvalidateRect(&line, FALSE);
        Pump();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LineToScreen);

}  // namespace
