/*
 * Looks up windows on an X server and acts on single ones, each call over a short-lived connection
 * of its own. WithDisplay loads Xlib, opens the display, puts Quiet in as the process's error
 * handler, runs the caller's lambda and undoes it all; XRaiseById alone goes round it.
 * XProgramWindows and XProcessWindows walk down from the root with Collect, which asks one
 * callback whether a window counts and hands those that do to another that fills an XTopWindow.
 * The connections share the set of quiet displays and the saved handler, both guarded by one
 * mutex. Without Xlib's header, stubs answer as if no display were there.
 */
#include "support/XTopWindows.h"

#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <mutex>
#include <set>
#include <thread>

#if __has_include(<X11/Xlib.h>)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

// The calls of Xlib used here.
struct XCalls {
    // Must stay the first member: the initialisers below run in order of declaration and look
    // their symbols up in it.
    void* library = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    template <typename F>
    F* Find(const char* name) const
    {
        // Gives null for a missing library or symbol alike, so Complete can judge both by the
        // pointers.
        return library ? reinterpret_cast<F*>(dlsym(library, name)) : nullptr;
    }
    decltype(&XOpenDisplay) open = Find<decltype(XOpenDisplay)>("XOpenDisplay");
    decltype(&XCloseDisplay) close = Find<decltype(XCloseDisplay)>("XCloseDisplay");
    decltype(&XDefaultRootWindow) root = Find<decltype(XDefaultRootWindow)>("XDefaultRootWindow");
    decltype(&XQueryTree) tree = Find<decltype(XQueryTree)>("XQueryTree");
    decltype(&XGetWindowAttributes) attributes = Find<decltype(XGetWindowAttributes)>("XGetWindowAttributes");
    decltype(&XGetClassHint) classHint = Find<decltype(XGetClassHint)>("XGetClassHint");
    decltype(&XTranslateCoordinates) translate = Find<decltype(XTranslateCoordinates)>("XTranslateCoordinates");
    decltype(&XInternAtom) intern = Find<decltype(XInternAtom)>("XInternAtom");
    decltype(&XGetAtomName) atomName = Find<decltype(XGetAtomName)>("XGetAtomName");
    decltype(&XGetWindowProperty) property = Find<decltype(XGetWindowProperty)>("XGetWindowProperty");
    decltype(&XSendEvent) send = Find<decltype(XSendEvent)>("XSendEvent");
    decltype(&XSync) sync = Find<decltype(XSync)>("XSync");
    decltype(&XFree) release = Find<decltype(XFree)>("XFree");
    decltype(&XSetErrorHandler) onError = Find<decltype(XSetErrorHandler)>("XSetErrorHandler");
    decltype(&XGetInputFocus) focus = Find<decltype(XGetInputFocus)>("XGetInputFocus");
    decltype(&XGetWMNormalHints) hints = Find<decltype(XGetWMNormalHints)>("XGetWMNormalHints");
    decltype(&XGetTransientForHint) transient = Find<decltype(XGetTransientForHint)>("XGetTransientForHint");
    decltype(&XRaiseWindow) raise = Find<decltype(XRaiseWindow)>("XRaiseWindow");
    decltype(&XResizeWindow) resize = Find<decltype(XResizeWindow)>("XResizeWindow");
    decltype(&XCreateWindow) create = Find<decltype(XCreateWindow)>("XCreateWindow");
    decltype(&XMapRaised) mapRaised = Find<decltype(XMapRaised)>("XMapRaised");
    decltype(&XDestroyWindow) destroy = Find<decltype(XDestroyWindow)>("XDestroyWindow");

    ~XCalls()
    {
        if (library)
            dlclose(library);
    }
    bool Complete() const
    {
        // create, mapRaised and destroy are left out: only XCoverAndUncover needs them, and it
        // checks them itself, so the other calls work without them.
        return open && close && root && tree && attributes && classHint && translate && intern && atomName &&
               property && send && sync && release && onError && focus && hints && transient && raise && resize;
    }
};

// Windows come and go while they are looked at; an error about one that has gone is no reason to
// end the test process, as Xlib's own handler would. Only the connections opened here take their
// errors quietly: errors of the process's other connections (a display under test) still go to
// the handler it had.
std::mutex g_errorsMutex;
// Connections whose errors are dropped. Quiet is installed while this holds at least one; the
// first one in saves the old handler and the last one out puts it back.
std::set<Display*> g_quiet;
XErrorHandler g_previous = nullptr;

// Xlib has one error handler for the whole process, so this one sees the errors of every
// connection and sorts them by display: dropped for those in g_quiet, passed on for the rest.
int Quiet(Display* d, XErrorEvent* error)
{
    XErrorHandler previous = nullptr;
    {
        // The lock covers only the look-up and the copy. The previous handler runs without it, so
        // it may take its time or come back here without a deadlock.
        std::lock_guard lock(g_errorsMutex);
        if (g_quiet.count(d))
            return 0;
        previous = g_previous;
    }
    return previous ? previous(d, error) : 0;
}

// Runs use on a connection to the display, its X errors taken quietly; false when there is none.
bool WithDisplay(const std::string& name, const std::function<void(const XCalls&, Display*)>& use)
{
    // Declared before the connection is opened, so the library is unloaded only after the display
    // is closed, on each way out.
    XCalls x;
    if (!x.Complete())
        return false;
    Display* display = x.open(name.c_str());
    if (!display)
        return false;
    {
        std::lock_guard lock(g_errorsMutex);
        // Another thread (the display's toolkit) may have swapped the handler and put Quiet back
        // after we had put the old one back: Quiet is never its own previous handler.
        if (g_quiet.empty()) {
            if (const XErrorHandler was = x.onError(Quiet); was != Quiet)
                g_previous = was;
        }
        g_quiet.insert(display);
    }
    use(x, display);
    // Waits until the server has dealt with all that `use` sent, so that late errors arrive while
    // the display is still in g_quiet. It also sends out requests that `use` left in the buffer.
    x.sync(display, False);
    {
        std::lock_guard lock(g_errorsMutex);
        g_quiet.erase(display);
        if (g_quiet.empty())
            x.onError(g_previous);
    }
    x.close(display);
    return true;
}

// A property's items (32-bit ones as longs), or its text for 8-bit ones; empty when it is not
// there.
std::vector<unsigned long> Items(const XCalls& x, Display* d, Window w, Atom name, Atom type,
                                 std::string* text = nullptr, Atom* actual = nullptr)
{
    Atom got = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> items;
    // The length counts 32-bit units: at most 1024 items or 4096 bytes of text are read, and
    // anything beyond is left out. A property that is not there still gives Success, with no data
    // and `got` 0.
    if (x.property(d, w, name, 0, 1024, False, type, &got, &format, &count, &after, &data) != Success)
        return items;
    if (actual)
        *actual = got;
    if (data && format == 32) {
        // Xlib hands 32-bit items over as C longs, 8 bytes each on 64-bit Linux, so reading them
        // as 32-bit integers would give wrong values.
        const auto* longs = reinterpret_cast<const unsigned long*>(data);
        items.assign(longs, longs + count);
    } else if (data && format == 8 && text) {
        text->assign(reinterpret_cast<const char*>(data), count);
    }
    if (data)
        x.release(data);
    return items;
}

// Looks the property up by name. False lets the server make an atom it does not know yet, so an
// unknown name just finds no property.
std::vector<unsigned long> Items(const XCalls& x, Display* d, Window w, const char* name, Atom type)
{
    return Items(x, d, w, x.intern(d, name, False), type);
}

// Atom 0 means none and gives "" without asking the server. The name is copied before Xlib's own
// string is released.
std::string AtomName(const XCalls& x, Display* d, Atom atom)
{
    char* name = atom ? x.atomName(d, atom) : nullptr;
    std::string out = name ? name : "";
    if (name)
        x.release(name);
    return out;
}

// ISO 8859-1 bytes (WM_NAME of type STRING) as UTF-8.
std::string Utf8FromLatin1(const std::string& text)
{
    std::string out;
    for (char c : text) {
        // char may be signed; without the cast a byte such as 0xE9 would be negative and pass for
        // ASCII in the test below.
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80) {
            out.push_back(c);
        } else {
            // Two bytes carry the upper 2 and the lower 6 bits: 0xE9 gives 0xC0 | 3 = 0xC3, then
            // 0x80 | 0x29 = 0xA9.
            out.push_back(char(0xC0 | (b >> 6)));
            out.push_back(char(0x80 | (b & 0x3F)));
        }
    }
    return out;
}

// Takes the bytes as they are, whatever type the property has; "" when it is missing.
std::string NetWmName(const XCalls& x, Display* d, Window w)
{
    std::string text;
    Items(x, d, w, x.intern(d, "_NET_WM_NAME", False), AnyPropertyType, &text);
    return text;
}

// The property's type decides the encoding: STRING is Latin-1 and is converted, while text of
// another type goes through unchanged. Converting UTF-8 text here would encode it twice.
std::string WmName(const XCalls& x, Display* d, Window w)
{
    std::string text;
    Atom type = 0;
    Items(x, d, w, XA_WM_NAME, AnyPropertyType, &text, &type);
    return type == XA_STRING ? Utf8FromLatin1(text) : text;
}

// _NET_WM_NAME comes first; WM_NAME is asked for only when that one is missing or empty.
std::string Title(const XCalls& x, Display* d, Window w)
{
    const std::string title = NetWmName(x, d, w);
    return title.empty() ? WmName(x, d, w) : title;
}

// WM_CLASS holds two strings: the class when className is true, else the instance name. Xlib
// allocates both, so both are released whichever is wanted.
std::string ProgramOf(const XCalls& x, Display* d, Window w, bool className)
{
    XClassHint hint{};
    if (!x.classHint(d, w, &hint))
        return {};
    const char* name = className ? hint.res_class : hint.res_name;
    std::string out = name ? name : "";
    if (hint.res_name)
        x.release(hint.res_name);
    if (hint.res_class)
        x.release(hint.res_class);
    return out;
}

// Where the window is and whether it shows; false when it has gone.
bool Place(const XCalls& x, Display* d, Window w, XTopWindow& top)
{
    XWindowAttributes a{};
    if (!x.attributes(d, w, &a))
        return false;
    top.id = w;
    top.width = a.width;
    top.height = a.height;
    // IsViewable needs each ancestor mapped too, so a mapped window inside a hidden frame does not
    // count as shown.
    top.mapped = a.map_state == IsViewable;
    top.overrideRedirect = a.override_redirect != 0;
    Window child = 0;
    // The attributes give a position within the parent, which may be a frame. Translating the
    // window's own corner gives the place on the screen: at (4, 24) in a borderless frame at (100,
    // 50) it is (104, 74).
    x.translate(d, w, x.root(d), 0, 0, &top.x, &top.y, &child);
    return true;
}

// All that is known of one of the program's windows.
XTopWindow Read(const XCalls& x, Display* d, Window w, bool framed)
{
    XTopWindow f;
    // When the window has gone, Place leaves the id 0 and the place and size at their defaults,
    // and the reads below find nothing.
    Place(x, d, w, f);
    f.framed = framed;
    f.program = ProgramOf(x, d, w, false);
    f.netWmName = NetWmName(x, d, w);
    f.wmName = WmName(x, d, w);
    // The same choice as in Title, made from the two names already read to spare asking the server
    // again.
    f.title = f.netWmName.empty() ? f.wmName : f.netWmName;
    const std::vector<unsigned long> extents = Items(x, d, w, "_NET_FRAME_EXTENTS", XA_CARDINAL);
    // The four values come in the order left, right, top, bottom. A list of another length is
    // ignored and the extents stay 0.
    if (extents.size() == 4) {
        f.frameLeft = int(extents[0]);
        f.frameRight = int(extents[1]);
        f.frameTop = int(extents[2]);
        f.frameBottom = int(extents[3]);
    }
    XSizeHints hints{};
    long supplied = 0;
    if (x.hints(d, w, &hints, &supplied)) {
        // The flags tell which sizes the program really set; the others stay 0, which Fixed takes
        // as no limit given.
        if (hints.flags & PMinSize) {
            f.minWidth = hints.min_width;
            f.minHeight = hints.min_height;
        }
        if (hints.flags & PMaxSize) {
            f.maxWidth = hints.max_width;
            f.maxHeight = hints.max_height;
        }
    }
    Window owner = 0;
    if (x.transient(d, w, &owner))
        f.transientFor = owner;
    for (unsigned long state : Items(x, d, w, "_NET_WM_STATE", XA_ATOM))
        f.states.push_back(AtomName(x, d, Atom(state)));
    const std::vector<unsigned long> types = Items(x, d, w, "_NET_WM_WINDOW_TYPE", XA_ATOM);
    // The property may list several types in order of preference; only the first is kept.
    if (!types.empty())
        f.type = AtomName(x, d, Atom(types[0]));
    return f;
}

// The server lists children bottom to top, and the lists built from this keep that order. Empty
// for a window without children or one that has gone.
std::vector<Window> ChildrenOf(const XCalls& x, Display* d, Window w)
{
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    std::vector<Window> out;
    if (x.tree(d, w, &root, &parent, &children, &count) && children)
        out.assign(children, children + count);
    if (children)
        x.release(children);
    return out;
}

// The program's windows below `window` that `mine` picks, top-level or `depth` levels into a
// window manager's frames (a manager's frame holds the program's window one or two levels below
// it).
void Collect(const XCalls& x, Display* d, Window window, int depth, const std::function<bool(Window)>& mine,
             const std::function<void(Window, bool framed)>& found, bool framed = false)
{
    for (Window child : ChildrenOf(x, d, window)) {
        // A window that is picked is not searched further, so its own child windows are not
        // reported. With depth 2 from the root, the root's children, their children and one level
        // more are looked at; all below the first level count as framed.
        if (mine(child))
            found(child, framed);
        else if (depth > 0)
            Collect(x, d, child, depth - 1, mine, found, true);
    }
}

}  // namespace

bool XTopWindow::HasState(const char* name) const
{
    return std::find(states.begin(), states.end(), name) != states.end();
}

std::vector<XTopWindow> XProgramWindows(const std::string& display, const std::string& program)
{
    std::vector<XTopWindow> out;
    WithDisplay(display, [&](const XCalls& x, Display* d) {
        auto mine = [&](Window w) {
            XWindowAttributes a{};
            // The cheap test for being shown comes first, so the class is read only for viewable
            // windows. It is compared with the class, not the instance name that
            // XTopWindow::program holds elsewhere.
            return x.attributes(d, w, &a) && a.map_state == IsViewable && ProgramOf(x, d, w, true) == program;
        };
        // Only place, size, flags and title are filled in here; program, names, hints and states
        // keep their defaults.
        Collect(x, d, x.root(d), 2, mine, [&](Window w, bool) {
            XTopWindow top;
            Place(x, d, w, top);
            top.title = Title(x, d, w);
            out.push_back(top);
        });
    });
    return out;
}

std::vector<XTopWindow> XTopWindows(const std::string& display)
{
    std::vector<XTopWindow> out;
    WithDisplay(display, [&](const XCalls& x, Display* d) {
        // Only direct children of the root are listed, so under a window manager that reparents,
        // its frames stand here in place of the windows inside them.
        for (Window w : ChildrenOf(x, d, x.root(d))) {
            XTopWindow top;
            XWindowAttributes a{};
            if (!x.attributes(d, w, &a))
                continue;
            top.id = w;
            // The parent is the root, so these are screen co-ordinates already and need no
            // translation as in Place.
            top.x = a.x;
            top.y = a.y;
            top.width = a.width;
            top.height = a.height;
            top.mapped = a.map_state == IsViewable;
            top.overrideRedirect = a.override_redirect != 0;
            top.program = ProgramOf(x, d, w, false);
            out.push_back(top);
        }
    });
    return out;
}

std::vector<XTopWindow> XProcessWindows(const std::string& display, int pid)
{
    std::vector<XTopWindow> out;
    WithDisplay(display, [&](const XCalls& x, Display* d) {
        auto mine = [&](Window w) {
            const std::vector<unsigned long> owner = Items(x, d, w, "_NET_WM_PID", XA_CARDINAL);
            // A window without _NET_WM_PID is never taken as the process's own, but Collect still
            // looks inside it. This is how a program's window is found within a frame.
            return !owner.empty() && int(owner[0]) == pid;
        };
        Collect(x, d, x.root(d), 2, mine, [&](Window w, bool framed) { out.push_back(Read(x, d, w, framed)); });
    });
    return out;
}

std::optional<XTopWindow> XShownWindow(const std::string& display, int pid, const std::string& title)
{
    for (const XTopWindow& window : XProcessWindows(display, pid)) {
        // Compares _NET_WM_NAME alone, so a window titled only through WM_NAME is not found. With
        // several matches, the first in Collect's order wins.
        if (window.mapped && window.netWmName == title)
            return window;
    }
    return std::nullopt;
}

unsigned long XFocusedWindow(const std::string& display)
{
    // Stays 0 when the display cannot be reached, which reads the same as no focus.
    Window focus = 0;
    WithDisplay(display, [&](const XCalls& x, Display* d) {
        int revert = 0;
        x.focus(d, &focus, &revert);
    });
    return focus;
}

bool XAskToClose(const std::string& display, unsigned long window)
{
    bool sent = false;
    WithDisplay(display, [&](const XCalls& x, Display* d) {
        XEvent event;
        // XEvent is a union of all event kinds; clearing the whole of it keeps stray stack bytes
        // out of the fields not set below.
        std::memset(&event, 0, sizeof event);
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = x.intern(d, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = long(x.intern(d, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        // With an empty event mask the event goes to the client that created the window. True
        // means only that it was sent: the program may ignore it, and the id may belong to no
        // window.
        sent = x.send(d, window, False, NoEventMask, &event) != 0;
    });
    return sent;
}

bool XRaiseById(const std::string& display, unsigned long id)
{
    // Not quiet: the error this may bring is what the caller looks for.
    XCalls x;
    if (!x.Complete())
        return false;
    Display* d = x.open(display.c_str());
    if (!d)
        return false;
    x.raise(d, id);
    // The server answers only after handling the raise, so an error about a bad id reaches the
    // handler before this returns. If the handler returns, the result is still true.
    x.sync(d, False);
    x.close(d);
    return true;
}

bool XResizeById(const std::string& display, unsigned long id, const std::vector<std::pair<int, int>>& sizes)
{
    return WithDisplay(display, [&](const XCalls& x, Display* d) {
        for (const auto& [width, height] : sizes)
            x.resize(d, id, unsigned(width), unsigned(height));
        x.sync(d, False);
    });
}

bool XCoverAndUncover(const std::string& display, int x, int y, int width, int height)
{
    bool made = false;
    const bool reached = WithDisplay(display, [&](const XCalls& calls, Display* d) {
        if (!calls.create || !calls.mapRaised || !calls.destroy)
            return;
        XSetWindowAttributes attributes{};
        // Keeps the window manager from framing or moving the cover, so it lies exactly over the
        // given area.
        attributes.override_redirect = True;
        attributes.background_pixel = 0x00FF00;
        const Window cover = calls.create(d, calls.root(d), x, y, unsigned(width), unsigned(height), 0, CopyFromParent, InputOutput,
                                          nullptr, CWOverrideRedirect | CWBackPixel, &attributes);
        if (!cover)
            return;
        calls.mapRaised(d, cover);
        // Makes sure the cover is up on the server before the wait starts; otherwise the request
        // could sit in the buffer through the sleep.
        calls.sync(d, False);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        calls.destroy(d, cover);
        // On return the server has removed the cover and exposed what lay below, though the other
        // program may not have redrawn it yet.
        calls.sync(d, False);
        made = true;
    });
    // `made` is needed too: the display can be reached while one of the optional calls is missing.
    return reached && made;
}

#else

// From here on are the stubs for a build without Xlib's header. They give the same answers as a
// display that cannot be reached, so callers need no case of their own.
bool XTopWindow::HasState(const char*) const
{
    return false;
}

std::vector<XTopWindow> XTopWindows(const std::string&)
{
    return {};
}

std::vector<XTopWindow> XProgramWindows(const std::string&, const std::string&)
{
    return {};
}

std::vector<XTopWindow> XProcessWindows(const std::string&, int)
{
    return {};
}

std::optional<XTopWindow> XShownWindow(const std::string&, int, const std::string&)
{
    return std::nullopt;
}

unsigned long XFocusedWindow(const std::string&)
{
    return 0;
}

bool XAskToClose(const std::string&, unsigned long)
{
    return false;
}

bool XRaiseById(const std::string&, unsigned long)
{
    return false;
}

bool XResizeById(const std::string&, unsigned long, const std::vector<std::pair<int, int>>&)
{
    return false;
}

bool XCoverAndUncover(const std::string&, int, int, int, int)
{
    return false;
}

#endif
