// The MDI client: the window inside an MDI frame that holds the MDI children and keeps track
// of the active one. Code talks to it with the WM_MDI messages. Internal to the window manager;
// CMDIFrameWnd makes it.
#pragma once

#include "ui/Wnd.h"

class CMDIClientWnd : public CWnd {
public:
    // Makes the client window as a child of frame; null when it cannot.
    static HWND CreateFor(HWND frame, UINT id);
    // Where a new child asking for the default rectangle goes, in the client's co-ordinates.
    static RECT DefaultRectFor(HWND client);

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    void PostNcDestroy() override;

private:
    std::vector<HWND> Children(bool skipDisabled) const;
    HWND Active() const;
    void Activate(HWND child);
    void Next(HWND from, bool previous);
    // Restores a maximised child and gives the children that are not minimised, for tiling
    // and cascading.
    std::vector<HWND> Arrangeable(UINT how);
    void Tile(UINT how);
    void Cascade(UINT how);
    void ArrangeIcons();
    void ChildGoing(HWND child);
    void Resized();

    HWND m_active = nullptr;
};
