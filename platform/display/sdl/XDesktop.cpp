/*
 * Talks to the X server over the connection SDL opened, for window manager detection, frame sizes,
 * titles, modal state, placement and focus. Attach takes the connection from an SDL window and
 * notes whether a manager runs; later calls turn their SDL window into an X id through IdOf and do
 * nothing when there is none. Errors come back later than the requests that caused them, through
 * the handler ReportErrors installs: a Trap open on that thread counts them, otherwise they are
 * printed and the program goes on.
 */
#include "display/sdl/XDesktop.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

// Errors the display thread expects (a look at a window that may have gone) are counted here
// instead of reported; Xlib calls the handler on the thread that reads the reply.
struct Trap {
    explicit Trap(Display* display);
    ~Trap();
    Trap(const Trap&) = delete;
    Trap& operator=(const Trap&) = delete;

    Display* display;
    int errors = 0;
    // The trap that was open on this thread before, so traps can nest; they must close in reverse
    // order.
    Trap* outer;
};

thread_local Trap* t_trap = nullptr;

Trap::Trap(Display* d) : display(d), outer(t_trap)
{
    t_trap = this;
}

Trap::~Trap()
{
    // Waits until the server has handled every request made under the trap, so that late errors
    // are still counted here and not printed after it is gone.
    XSync(display, False);
    t_trap = outer;
}

int ReportError(Display* display, XErrorEvent* error)
{
    // Goes outward through the nested traps, so an inner trap for another connection does not
    // swallow this error.
    for (Trap* trap = t_trap; trap; trap = trap->outer) {
        if (trap->display == display) {
            ++trap->errors;
            return 0;
        }
    }
    char text[160] = "";
    XGetErrorText(display, error->error_code, text, sizeof text);
    char number[16];
    std::snprintf(number, sizeof number, "%d", error->request_code);
    char request[80] = "";
    XGetErrorDatabaseText(display, "XRequest", number, "", request, sizeof request);
    std::fprintf(stderr, "kestrin: X error ignored: %s; request %s (%d.%d) on resource 0x%lx\n", text, request,
                 error->request_code, error->minor_code, error->resourceid);
    return 0;
}

Display* X(void* display)
{
    return static_cast<Display*>(display);
}

// The window that the window's _NET_SUPPORTING_WM_CHECK names, or 0.
Window CheckWindow(Display* d, Window w)
{
    const Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    Window named = 0;
    // Xlib hands over format 32 items as longs, 8 bytes each on 64-bit Linux, hence the cast
    // below. The checks make sure there is exactly one to read.
    if (XGetWindowProperty(d, w, check, 0, 1, False, XA_WINDOW, &type, &format, &count, &after, &data) == Success &&
        type == XA_WINDOW && format == 32 && count == 1)
        named = Window(*reinterpret_cast<const unsigned long*>(data));
    // Xlib may allocate data even when the type or format is not the one wanted, so it is freed
    // whatever the checks said.
    if (data)
        XFree(data);
    return named;
}

bool ManagerAnnounced(Display* d)
{
    const Window named = CheckWindow(d, DefaultRootWindow(d));
    if (!named)
        return false;
    // A manager that ended may leave the root's property behind; its window confirms it.
    Trap trap(d);
    // The window must name itself. CheckWindow waits for the server's replies, so an error about a
    // vanished window is already counted when errors is read.
    return CheckWindow(d, named) == named && trap.errors == 0;
}

// The text in ISO 8859-1, when every character has a place there.
bool Latin1FromUtf8(const std::string& utf8, std::string* latin1)
{
    latin1->clear();
    for (size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            latin1->push_back(char(c));
            ++i;
        } else if ((c == 0xC2 || c == 0xC3) && i + 1 < utf8.size()) {
            // C2 and C3 lead the characters U+0080 to U+00FF. For C3 A9, 3 shifted by 6 gives C0,
            // and the low six bits of A9 give 29, together E9.
            latin1->push_back(char(((c & 0x03) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3F)));
            i += 2;
        } else {
            // A character beyond U+00FF, or a lead byte cut off at the end, ends the conversion;
            // latin1 then holds only the part before it.
            return false;
        }
    }
    return true;
}

}  // namespace

// The handler is one for the whole process. It has to be in place before a Trap can count
// anything, as Xlib's default handler ends the program.
void XDesktop::ReportErrors()
{
    XSetErrorHandler(ReportError);
}

std::unique_ptr<XDesktop> XDesktop::Attach(SDL_Window* window)
{
    SDL_SysWMinfo info;
    // SDL checks this version against its own before it fills the structure, and the call fails if
    // it is not set.
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11 || !info.info.x11.display)
        return nullptr;
    std::unique_ptr<XDesktop> desktop(new XDesktop(info.info.x11.display));
    desktop->m_manager = ManagerAnnounced(info.info.x11.display);
    return desktop;
}

XDesktop::XDesktop(void* display) : m_display(display)
{
}

// The connection stays SDL's and is not closed here, so this object must not be used once SDL's
// video has shut down.
XDesktop::~XDesktop() = default;

int XDesktop::Descriptor() const
{
    return ConnectionNumber(X(m_display));
}

bool XDesktop::Flush()
{
    // True means Xlib already holds events read from the socket; a wait on Descriptor would not
    // wake for those. With an empty queue, pending requests are sent and whatever has arrived is
    // read, without blocking.
    return XEventsQueued(X(m_display), QueuedAfterFlush) > 0;
}

unsigned long XDesktop::IdOf(SDL_Window* window) const
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return 0;
    return info.info.x11.window;
}

bool XDesktop::Mapped(unsigned long id) const
{
    // A window that is mapped inside an unmapped parent counts as mapped here; Focus asks for more
    // and wants it viewable.
    XWindowAttributes attributes{};
    return XGetWindowAttributes(X(m_display), id, &attributes) && attributes.map_state != IsUnmapped;
}

void XDesktop::Prepare(SDL_Window* window, SDL_Window* owner, bool menu)
{
    Display* d = X(m_display);
    const Window id = IdOf(window);
    if (!id)
        return;
    if (menu) {
        XSetWindowAttributes attributes{};
        // The manager leaves such a window alone, without frame or placement. X looks at this when
        // the window is mapped, so Prepare has to come before it is shown.
        attributes.override_redirect = True;
        XChangeWindowAttributes(d, id, CWOverrideRedirect, &attributes);
    }
    XSizeHints* hints = XAllocSizeHints();
    if (hints) {
        long supplied = 0;
        // The hints SDL already set are read first, because setting them replaces the whole
        // property.
        XGetWMNormalHints(d, id, hints, &supplied);
        hints->flags |= PWinGravity;
        // Positions then mean the window's own area, not its frame. With a frame 4 wide at the
        // left and 24 at the top, a window put at 100,100 stays there and the frame starts at
        // 96,76.
        hints->win_gravity = StaticGravity;
        XSetWMNormalHints(d, id, hints);
        XFree(hints);
    }
    if (const Window ownerId = IdOf(owner))
        XSetTransientForHint(d, id, ownerId);
}

void XDesktop::Place(SDL_Window* window, int x, int y, int width, int height, bool fixedSize)
{
    Display* d = X(m_display);
    const Window id = IdOf(window);
    if (!id)
        return;
    // A fixed size is given as equal minimum and maximum. They change before the resize, or a
    // manager could hold the window to the old size: going from 300 to 400 wide, the old maximum
    // would still say 300.
    if (fixedSize) {
        if (XSizeHints* hints = XAllocSizeHints()) {
            long supplied = 0;
            XGetWMNormalHints(d, id, hints, &supplied);
            hints->min_width = hints->max_width = width;
            hints->min_height = hints->max_height = height;
            hints->flags |= PMinSize | PMaxSize;
            XSetWMNormalHints(d, id, hints);
            XFree(hints);
        }
    }
    XMoveResizeWindow(d, id, x, y, unsigned(width), unsigned(height));
}

namespace {

bool ReadFrameExtents(Display* d, Window id, int* left, int* top)
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    bool found = false;
    if (XGetWindowProperty(d, id, XInternAtom(d, "_NET_FRAME_EXTENTS", False), 0, 4, False, XA_CARDINAL, &type, &format,
                           &count, &after, &data) == Success &&
        type == XA_CARDINAL && format == 32 && count == 4) {
        // The order is left, right, top, bottom, so the top is at index 2: 4, 4, 24, 6 gives left
        // 4 and top 24.
        const auto* extents = reinterpret_cast<const unsigned long*>(data);
        *left = int(extents[0]);
        *top = int(extents[2]);
        found = true;
    }
    if (data)
        XFree(data);
    return found;
}

}  // namespace

bool XDesktop::FrameExtents(SDL_Window* window, int* left, int* top)
{
    Display* d = X(m_display);
    const Window id = IdOf(window);
    if (!id || !m_manager)
        return false;
    if (ReadFrameExtents(d, id, left, top))
        return true;
    // Before the window shows, the manager tells what its frame will be when asked.
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = id;
    e.xclient.message_type = XInternAtom(d, "_NET_REQUEST_FRAME_EXTENTS", False);
    e.xclient.format = 32;
    // Sent to the root window with these masks, the message reaches the manager, which is the
    // client that selected them there.
    XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    // A manager that does not answer costs this once: the display remembers what it learnt.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
    do {
        // Sends the request out and waits for the server; False keeps the queued events for SDL
        // instead of discarding them.
        XSync(d, False);
        if (ReadFrameExtents(d, id, left, top))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    } while (std::chrono::steady_clock::now() < deadline);
    return false;
}

void XDesktop::SetTitle(SDL_Window* window, const std::string& utf8)
{
    Display* d = X(m_display);
    const Window id = IdOf(window);
    if (!id)
        return;
    const Atom utf8String = XInternAtom(d, "UTF8_STRING", False);
    const auto* bytes = reinterpret_cast<const unsigned char*>(utf8.data());
    XChangeProperty(d, id, XInternAtom(d, "_NET_WM_NAME", False), utf8String, 8, PropModeReplace, bytes, int(utf8.size()));
    // WM_NAME is Latin-1 for those who read only that; a title beyond it goes as UTF-8.
    std::string latin1;
    if (Latin1FromUtf8(utf8, &latin1))
        XChangeProperty(d, id, XA_WM_NAME, XA_STRING, 8, PropModeReplace, reinterpret_cast<const unsigned char*>(latin1.data()),
                        int(latin1.size()));
    else
        XChangeProperty(d, id, XA_WM_NAME, utf8String, 8, PropModeReplace, bytes, int(utf8.size()));
}

void XDesktop::SetModal(SDL_Window* window, bool modal)
{
    Display* d = X(m_display);
    const Window id = IdOf(window);
    if (!id)
        return;
    const Atom state = XInternAtom(d, "_NET_WM_STATE", False);
    const Atom modalState = XInternAtom(d, "_NET_WM_STATE_MODAL", False);
    if (m_manager && Mapped(id)) {
        // The manager owns the state of a window it manages: it is asked.
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = id;
        e.xclient.message_type = state;
        e.xclient.format = 32;
        e.xclient.data.l[0] = modal ? 1 : 0;  // add, remove
        e.xclient.data.l[1] = long(modalState);
        e.xclient.data.l[3] = 1;  // from an application
        XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
        return;
    }
    // No manager is in charge of the window's state yet, so the property is written directly,
    // keeping the other states it lists.
    std::vector<Atom> atoms;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, id, state, 0, 64, False, XA_ATOM, &type, &format, &count, &after, &data) == Success &&
        type == XA_ATOM && format == 32) {
        const auto* held = reinterpret_cast<const unsigned long*>(data);
        for (unsigned long i = 0; i < count; ++i) {
            // Leaving the modal state out here serves both cases: it is gone when modal is false,
            // and appended just once when it is true, even if it was already held.
            if (Atom(held[i]) != modalState)
                atoms.push_back(Atom(held[i]));
        }
    }
    if (data)
        XFree(data);
    if (modal)
        atoms.push_back(modalState);
    // Format 32 wants an array of longs, which Atom is. An empty list is written as a property
    // with no items.
    XChangeProperty(d, id, state, XA_ATOM, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(atoms.data()),
                    int(atoms.size()));
}

// The window can still go between the check and the request; the error then ends up in
// ReportError. CurrentTime lets the server use its own clock, so the request is not dropped as
// older than the last focus change.
void XDesktop::Focus(SDL_Window* window)
{
    Display* d = X(m_display);
    const Window id = IdOf(window);
    XWindowAttributes attributes{};
    // Only a window on the screen can take the focus; asking for another is an error.
    if (!id || !XGetWindowAttributes(d, id, &attributes) || attributes.map_state != IsViewable)
        return;
    // Should the window go without handing the focus on, the keys go to the window under the
    // pointer rather than nowhere.
    XSetInputFocus(d, id, RevertToPointerRoot, CurrentTime);
}
