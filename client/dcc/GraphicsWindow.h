// CGraphicsWindow: a window of fixed client size that shows a 24-bit picture an SC plug-in
// fills (from its own threads too), and hands the plug-in its mouse events.
#pragma once

#include "windows/PlumWnd.h"
#include "windows/RawBitmap.h"

#include <memory>

struct PlugInBitmap;
class CSCPlugIn;

class CGraphicsWindow : public CPlumWnd {
public:
    // Posted by RefreshGraphicsWindow, which drawing threads call: it never waits for this thread.
    static constexpr UINT UM_Refresh = 0x9260;
    // The largest picture, width x height x 4 bytes.
    static constexpr long long kMaxBytes = 0x100000;

    // Opens a white width x height picture window for the plug-in; fills out and returns the
    // window only when the window is there. Sizes of 0 or less, above kMaxBytes or beyond
    // the screen give nullptr and leave out untouched.
    static HWND Open(CSCPlugIn* plugIn, const CString& title, intptr_t width, intptr_t height, PlugInBitmap* out);

    CString GetClassWord() const override { return "CGraphicsWindow"; }
    CString GetWindowName() const override { return m_name; }
    const RawBitmap& GetBitmap() const { return *m_bitmap; }

protected:
    int OnCreate(LPCREATESTRUCT cs);
    void OnPaint();
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnRButtonDown(UINT flags, CPoint point);
    void OnRButtonUp(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    void OnDestroy();
    LRESULT OnRefresh(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    CGraphicsWindow(std::unique_ptr<RawBitmap> bitmap, const CString& title, CSCPlugIn* plugIn);

    std::unique_ptr<RawBitmap> m_bitmap;
    CSCPlugIn* m_plugIn;
    CString m_name;
};
