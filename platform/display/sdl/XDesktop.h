// What the sdl display asks of the X server itself, on SDL's own connection, where SDL does not
// do it or does it in a way the program cannot use: waiting for the connection's events, placing
// windows where the program puts them, titles in UTF-8, owners and modal boxes for the window
// manager, the keyboard focus, and X errors that are reported instead of ending the program.
// Only plain types cross this header: Xlib's names clash with the framework's.
// Every call but ReportErrors belongs to the display thread.
#pragma once

#include <memory>
#include <string>

struct SDL_Window;

class XDesktop {
public:
    // From now on an X error anywhere in the process is written to stderr and the program goes
    // on; Xlib's own handler would end it.
    static void ReportErrors();

    // The X side of the display that shows `window`; null when SDL does not show its windows
    // through X.
    static std::unique_ptr<XDesktop> Attach(SDL_Window* window);
    ~XDesktop();
    XDesktop(const XDesktop&) = delete;
    XDesktop& operator=(const XDesktop&) = delete;

    // The connection's descriptor: readable when the server has sent something.
    int Descriptor() const;
    // Sends what waits to go out; true when events have arrived that nobody has taken yet.
    bool Flush();
    // A window manager announced itself on the root window when the display started
    // (_NET_SUPPORTING_WM_CHECK, confirmed by the window it names).
    bool ManagerRunning() const { return m_manager; }

    // Before the window is first shown. A manager leaves it where the program puts it, its
    // frame around it (static gravity); a menu is placed by the program alone and never
    // decorated or focused (override-redirect); an owned window goes with its owner.
    void Prepare(SDL_Window* window, SDL_Window* owner, bool menu);
    // Puts the window at x, y (its own top-left, not its frame's) with that size; a window the
    // user may not size keeps the new size as its only one.
    void Place(SDL_Window* window, int x, int y, int width, int height, bool fixedSize);
    // The widths of the frame a window manager puts round the window (_NET_FRAME_EXTENTS, asked
    // of the manager before the window first shows); false when the manager does not tell.
    bool FrameExtents(SDL_Window* window, int* left, int* top);
    // WM_NAME and _NET_WM_NAME; the text is UTF-8.
    void SetTitle(SDL_Window* window, const std::string& utf8);
    // The window is a modal box (or no longer one) for the window manager.
    void SetModal(SDL_Window* window, bool modal);
    // Gives the window the keyboard (where no manager does).
    void Focus(SDL_Window* window);

private:
    explicit XDesktop(void* display);
    unsigned long IdOf(SDL_Window* window) const;
    bool Mapped(unsigned long id) const;

    void* m_display;  // SDL's ::Display
    bool m_manager = false;
};
