/*
 * Reads the windows of one process from an X server into XWindowFacts records, and finds the
 * focused window or raises one. A reader makes an Xlib first and then a Connection on it, whose
 * constructor opens the display and silences its errors and whose destructor undoes both.
 * XProcessWindows then sends Collect down from the root, which calls Read for each window carrying
 * the process id; XShownWindow searches that list. The connections share a set of quiet displays
 * and the saved error handler under one mutex. Without Xlib's header, stubs return empty results.
 */
#include "support/XWindowFacts.h"

#include <dlfcn.h>

#include <algorithm>
#include <mutex>
#include <set>

#if __has_include(<X11/Xlib.h>)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

// The Xlib calls the readers use, from the library loaded at run time.
struct Xlib {
    // Has to come before the function pointers, whose initialisers run in this order and search
    // this handle.
    void* library = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    template <typename F>
    F* Get(const char* name) const
    {
        return library ? reinterpret_cast<F*>(dlsym(library, name)) : nullptr;
    }
    decltype(&XOpenDisplay) open = Get<decltype(XOpenDisplay)>("XOpenDisplay");
    decltype(&XCloseDisplay) close = Get<decltype(XCloseDisplay)>("XCloseDisplay");
    decltype(&XDefaultRootWindow) root = Get<decltype(XDefaultRootWindow)>("XDefaultRootWindow");
    decltype(&XInternAtom) atom = Get<decltype(XInternAtom)>("XInternAtom");
    decltype(&XGetAtomName) atomName = Get<decltype(XGetAtomName)>("XGetAtomName");
    decltype(&XGetWindowProperty) property = Get<decltype(XGetWindowProperty)>("XGetWindowProperty");
    decltype(&XFree) free = Get<decltype(XFree)>("XFree");
    decltype(&XQueryTree) tree = Get<decltype(XQueryTree)>("XQueryTree");
    decltype(&XGetWindowAttributes) attributes = Get<decltype(XGetWindowAttributes)>("XGetWindowAttributes");
    decltype(&XTranslateCoordinates) translate = Get<decltype(XTranslateCoordinates)>("XTranslateCoordinates");
    decltype(&XGetInputFocus) focus = Get<decltype(XGetInputFocus)>("XGetInputFocus");
    decltype(&XSetErrorHandler) errors = Get<decltype(XSetErrorHandler)>("XSetErrorHandler");
    decltype(&XGetWMNormalHints) hints = Get<decltype(XGetWMNormalHints)>("XGetWMNormalHints");
    decltype(&XGetTransientForHint) transient = Get<decltype(XGetTransientForHint)>("XGetTransientForHint");
    decltype(&XRaiseWindow) raise = Get<decltype(XRaiseWindow)>("XRaiseWindow");
    decltype(&XSync) sync = Get<decltype(XSync)>("XSync");

    ~Xlib()
    {
        if (library)
            dlclose(library);
    }
    // All the pointers must be there before one is called; a missing library leaves them all null
    // and fails here too.
    bool Complete() const
    {
        return open && close && root && atom && atomName && property && free && tree && attributes && translate && focus &&
               errors && hints && transient && raise && sync;
    }
};

// The readers' own connections take their errors quietly (a window may go while it is read);
// errors of the process's other connections still go to the handler it had.
std::mutex g_errorsMutex;
std::set<Display*> g_quiet;
XErrorHandler g_previous = nullptr;

// Called for errors on every connection of the process, since Xlib keeps a single handler. The
// lock is let go before the previous handler runs, so that one may take as long as it needs.
int Quiet(Display* d, XErrorEvent* error)
{
    XErrorHandler previous = nullptr;
    {
        std::lock_guard lock(g_errorsMutex);
        if (g_quiet.count(d))
            return 0;
        previous = g_previous;
    }
    return previous ? previous(d, error) : 0;
}

// Holds a display open for its lifetime with its X errors dropped. A failed open is not reported:
// operator* then gives null, and callers must test it before using the display.
class Connection {
public:
    Connection(const Xlib& x, const std::string& name) : m_x(x)
    {
        if (!x.Complete())
            return;
        m_display = x.open(name.c_str());
        if (!m_display)
            return;
        std::lock_guard lock(g_errorsMutex);
        // Only the first of several connections open at once swaps the handler; later ones just
        // join the set.
        if (g_quiet.empty())
            g_previous = x.errors(Quiet);
        g_quiet.insert(m_display);
    }
    ~Connection()
    {
        if (!m_display)
            return;
        // Must come before the erase: it waits for errors still on their way, which would
        // otherwise go to the process's handler.
        m_x.sync(m_display, False);
        {
            std::lock_guard lock(g_errorsMutex);
            g_quiet.erase(m_display);
            // The handler goes back only when no quiet connection is left, as others on other
            // threads may still rely on Quiet.
            if (g_quiet.empty())
                m_x.errors(g_previous);
        }
        m_x.close(m_display);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    Display* operator*() const { return m_display; }

private:
    // A reference, so the Xlib has to outlive the Connection. Declaring it first does this: locals
    // go in reverse order, and the display is closed before the library is unloaded.
    const Xlib& m_x;
    Display* m_display = nullptr;
};

// A property's items (8-, 16- or 32-bit, the last as longs); empty when it is not there.
std::vector<unsigned long> Items(const Xlib& x, Display* d, Window w, const char* name, Atom type, std::string* text = nullptr)
{
    Atom actual = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> items;
    // Reads at most 1024 units of 32 bits, so text ends after 4096 bytes. A property of a type
    // other than the one asked for comes back without items.
    if (x.property(d, w, x.atom(d, name, False), 0, 1024, False, type, &actual, &format, &count, &after, &data) != Success) {
        return items;
    }
    if (data && format == 32) {
        // Items of format 32 arrive as C longs whatever the size of a long, so they are read as
        // such.
        const auto* longs = reinterpret_cast<const unsigned long*>(data);
        items.assign(longs, longs + count);
    } else if (data && format == 8 && text) {
        text->assign(reinterpret_cast<const char*>(data), count);
    }
    if (data)
        x.free(data);
    return items;
}

// Gives "" for atom 0 or one whose name cannot be had; Xlib's string is copied, then freed.
std::string AtomName(const Xlib& x, Display* d, Atom atom)
{
    char* name = atom ? x.atomName(d, atom) : nullptr;
    std::string out = name ? name : "";
    if (name)
        x.free(name);
    return out;
}

// ISO 8859-1 bytes (WM_NAME of type STRING) as UTF-8.
std::string Utf8FromLatin1(const std::string& text)
{
    std::string out;
    for (char c : text) {
        // The unsigned value keeps bytes from 0x80 up out of the ASCII branch where char is
        // signed.
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80) {
            out.push_back(c);
        } else {
            // 0xFC, for example, becomes 0xC3 0xBC: its upper two bits go into the first byte, the
            // lower six into the second.
            out.push_back(char(0xC0 | (b >> 6)));
            out.push_back(char(0x80 | (b & 0x3F)));
        }
    }
    return out;
}

XWindowFacts Read(const Xlib& x, Display* d, Window w, bool framed)
{
    XWindowFacts f;
    f.id = w;
    f.framed = framed;
    XWindowAttributes a{};
    // A window that has gone fails here and keeps the default place and size, though its id is set
    // already.
    if (x.attributes(d, w, &a)) {
        f.width = a.width;
        f.height = a.height;
        f.viewable = a.map_state == IsViewable;
        f.overrideRedirect = a.override_redirect;
        Window child = 0;
        // a.x and a.y are relative to the parent, which may be a frame, so the window's corner is
        // translated to the root's co-ordinates instead.
        x.translate(d, w, x.root(d), 0, 0, &f.x, &f.y, &child);
    }
    const Atom utf8 = x.atom(d, "UTF8_STRING", False);
    // Asks for UTF8_STRING only: a _NET_WM_NAME of another type leaves the name empty.
    Items(x, d, w, "_NET_WM_NAME", utf8, &f.netWmName);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // Read without Items, which does not give the type back: only STRING text is Latin-1 and has
    // to be converted, while other text is kept as it is.
    if (x.property(d, w, XA_WM_NAME, 0, 1024, False, AnyPropertyType, &type, &format, &count, &after, &data) == Success && data) {
        const std::string raw(reinterpret_cast<const char*>(data), count);
        f.wmName = type == XA_STRING ? Utf8FromLatin1(raw) : raw;
    }
    if (data)
        x.free(data);
    const std::vector<unsigned long> extents = Items(x, d, w, "_NET_FRAME_EXTENTS", XA_CARDINAL);
    // Left, right, top, bottom; anything but four values is ignored.
    if (extents.size() == 4) {
        f.frameLeft = int(extents[0]);
        f.frameRight = int(extents[1]);
        f.frameTop = int(extents[2]);
        f.frameBottom = int(extents[3]);
    }
    XSizeHints hints{};
    long supplied = 0;
    if (x.hints(d, w, &hints, &supplied)) {
        // A size counts only when its flag is set; otherwise the fields keep their defaults.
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
    // Of several types only the first, the program's preferred one, is kept.
    if (!types.empty())
        f.type = AtomName(x, d, Atom(types[0]));
    return f;
}

std::vector<Window> ChildrenOf(const Xlib& x, Display* d, Window w)
{
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    std::vector<Window> out;
    if (x.tree(d, w, &root, &parent, &children, &count) && children)
        out.assign(children, children + count);
    if (children)
        x.free(children);
    return out;
}

// Walks down from the window to the program's windows: top-level, or one or two levels into a
// window manager's frames.
void Collect(const Xlib& x, Display* d, Window w, int pid, int depth, std::vector<XWindowFacts>& out)
{
    for (Window child : ChildrenOf(x, d, w)) {
        const std::vector<unsigned long> owner = Items(x, d, child, "_NET_WM_PID", XA_CARDINAL);
        // Depth is 0 for the root's children, so a match further down lies inside another window
        // and counts as framed. The search ends at depth 2: root, frame, inner frame, program
        // window. A match is not searched for more windows inside it.
        if (!owner.empty() && int(owner[0]) == pid)
            out.push_back(Read(x, d, child, depth > 0));
        else if (depth < 2)
            Collect(x, d, child, pid, depth + 1, out);
    }
}

}  // namespace

bool XWindowFacts::HasState(const char* name) const
{
    return std::find(states.begin(), states.end(), name) != states.end();
}

std::vector<XWindowFacts> XProcessWindows(const std::string& display, int pid)
{
    Xlib x;
    Connection d(x, display);
    std::vector<XWindowFacts> out;
    // Null when Xlib is incomplete or the display did not open; the list then stays empty.
    if (*d)
        Collect(x, *d, x.root(*d), pid, 0, out);
    return out;
}

std::optional<XWindowFacts> XShownWindow(const std::string& display, int pid, const std::string& title)
{
    for (const XWindowFacts& window : XProcessWindows(display, pid)) {
        // Takes the first viewable match in the order of the walk, comparing _NET_WM_NAME and
        // never WM_NAME.
        if (window.viewable && window.netWmName == title)
            return window;
    }
    return std::nullopt;
}

unsigned long XFocusedWindow(const std::string& display)
{
    Xlib x;
    Connection d(x, display);
    if (!*d)
        return 0;
    // The server may also answer 1, meaning the focus follows the pointer, which is no window's
    // id.
    Window focus = 0;
    int revert = 0;
    x.focus(*d, &focus, &revert);
    return focus;
}

bool XRaiseById(const std::string& display, unsigned long id)
{
    Xlib x;
    if (!x.Complete())
        return false;
    // Opened without a Connection on purpose of its effect: the display is not in g_quiet, so an
    // error about the id reaches the process's own handler.
    Display* d = x.open(display.c_str());
    if (!d)
        return false;
    x.raise(d, id);
    // Waits for the server to handle the raise, so such an error comes before the display is
    // closed.
    x.sync(d, False);
    x.close(d);
    return true;
}

#else

// Stubs for a build without Xlib's header: empty, 0 or false, just as when the display cannot be
// reached.
bool XWindowFacts::HasState(const char*) const
{
    return false;
}
std::vector<XWindowFacts> XProcessWindows(const std::string&, int)
{
    return {};
}
std::optional<XWindowFacts> XShownWindow(const std::string&, int, const std::string&)
{
    return std::nullopt;
}
unsigned long XFocusedWindow(const std::string&)
{
    return 0;
}
bool XRaiseById(const std::string&, unsigned long)
{
    return false;
}

#endif
