// CRealWindow: a window whose client area has a given size, in which an SC plug-in places a
// child window of its own (control id 1), which follows the focus and the size.
#pragma once

#include "windows/PlumWnd.h"

#include <vector>

class CPlugIn;

class CRealWindow : public CPlumWnd {
public:
    // Opens the window for the plug-in; nullptr for a width or height of 0 or less.
    static HWND Open(CPlugIn* plugIn, const CString& title, intptr_t width, intptr_t height, bool resizable);
    // Every open one, in the order they were made.
    static const std::vector<HWND>& All();
    // Destroys them all (at exit, before any plug-in goes).
    static void DestroyAll();

    CString GetClassWord() const override { return "CRealWindow"; }

protected:
    int OnCreate(LPCREATESTRUCT cs);
    BOOL OnEraseBkgnd(CDC* dc);
    void OnSetFocus(CWnd* oldWnd);
    void OnSize(UINT type, int cx, int cy);
    void OnDestroy();

    DECLARE_MESSAGE_MAP()

private:
    CRealWindow(CPlugIn* plugIn, int width, int height);

    CPlugIn* m_plugIn;
    int m_width;
    int m_height;
};
