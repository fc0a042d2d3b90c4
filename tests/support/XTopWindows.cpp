#include "support/XTopWindows.h"

#include <dlfcn.h>

#include <cstring>
#include <functional>

#if __has_include(<X11/Xlib.h>)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

// The calls of Xlib used here.
struct XCalls {
    void* library = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    Display* (*open)(const char*) = Find<Display*(const char*)>("XOpenDisplay");
    int (*close)(Display*) = Find<int(Display*)>("XCloseDisplay");
    Window (*root)(Display*) = Find<Window(Display*)>("XDefaultRootWindow");
    Status (*tree)(Display*, Window, Window*, Window*, Window**, unsigned*) =
        Find<Status(Display*, Window, Window*, Window*, Window**, unsigned*)>("XQueryTree");
    Status (*attributes)(Display*, Window, XWindowAttributes*) =
        Find<Status(Display*, Window, XWindowAttributes*)>("XGetWindowAttributes");
    Status (*classHint)(Display*, Window, XClassHint*) = Find<Status(Display*, Window, XClassHint*)>("XGetClassHint");
    Bool (*translate)(Display*, Window, Window, int, int, int*, int*, Window*) =
        Find<Bool(Display*, Window, Window, int, int, int*, int*, Window*)>("XTranslateCoordinates");
    Atom (*intern)(Display*, const char*, Bool) = Find<Atom(Display*, const char*, Bool)>("XInternAtom");
    int (*property)(Display*, Window, Atom, long, long, Bool, Atom, Atom*, int*, unsigned long*, unsigned long*,
                    unsigned char**) =
        Find<int(Display*, Window, Atom, long, long, Bool, Atom, Atom*, int*, unsigned long*, unsigned long*,
                 unsigned char**)>("XGetWindowProperty");
    Status (*send)(Display*, Window, Bool, long, XEvent*) = Find<Status(Display*, Window, Bool, long, XEvent*)>("XSendEvent");
    int (*sync)(Display*, Bool) = Find<int(Display*, Bool)>("XSync");
    int (*release)(void*) = Find<int(void*)>("XFree");
    XErrorHandler (*onError)(XErrorHandler) = Find<XErrorHandler(XErrorHandler)>("XSetErrorHandler");

    ~XCalls()
    {
        if (library)
            dlclose(library);
    }
    template <typename F>
    F* Find(const char* name) const
    {
        return library ? reinterpret_cast<F*>(dlsym(library, name)) : nullptr;
    }
    bool Complete() const
    {
        return open && close && root && tree && attributes && classHint && translate && intern && property && send &&
               sync && release && onError;
    }
};

// Windows come and go while they are looked at; an error about one that has gone is no reason to
// end the test process, as Xlib's own handler would.
int IgnoreError(Display*, XErrorEvent*)
{
    return 0;
}

// Runs use on a connection to the display, with X errors ignored; false when there is none.
bool WithDisplay(const std::string& name, const std::function<void(const XCalls&, Display*)>& use)
{
    XCalls x;
    if (!x.Complete())
        return false;
    Display* display = x.open(name.c_str());
    if (!display)
        return false;
    const XErrorHandler previous = x.onError(IgnoreError);
    use(x, display);
    x.sync(display, False);
    x.onError(previous);
    x.close(display);
    return true;
}

std::string Title(const XCalls& x, Display* display, Window window)
{
    const Atom names[] = {x.intern(display, "_NET_WM_NAME", False), XA_WM_NAME};
    for (Atom name : names) {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        if (x.property(display, window, name, 0, 1024, False, AnyPropertyType, &type, &format, &count, &after, &data) ==
                Success &&
            data) {
            std::string title(reinterpret_cast<char*>(data), format == 8 ? count : 0);
            x.release(data);
            if (!title.empty())
                return title;
        }
    }
    return {};
}

bool OfProgram(const XCalls& x, Display* display, Window window, const std::string& program)
{
    XClassHint hint{};
    if (!x.classHint(display, window, &hint))
        return false;
    const bool match = hint.res_class && program == hint.res_class;
    if (hint.res_name)
        x.release(hint.res_name);
    if (hint.res_class)
        x.release(hint.res_class);
    return match;
}

// The program's windows at or below `window`, looking `depth` levels down (a manager's frame
// holds the program's window one or two levels below it).
void Collect(const XCalls& x, Display* display, Window window, const std::string& program, int depth,
             std::vector<XTopWindow>& found)
{
    XWindowAttributes a{};
    if (!x.attributes(display, window, &a) || a.map_state != IsViewable)
        return;
    if (OfProgram(x, display, window, program)) {
        XTopWindow top;
        top.id = window;
        top.title = Title(x, display, window);
        Window child = 0;
        x.translate(display, window, x.root(display), 0, 0, &top.x, &top.y, &child);
        top.width = a.width;
        top.height = a.height;
        found.push_back(top);
        return;
    }
    if (depth == 0)
        return;
    Window rootWindow = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!x.tree(display, window, &rootWindow, &parent, &children, &count))
        return;
    for (unsigned i = 0; i < count; ++i) Collect(x, display, children[i], program, depth - 1, found);
    if (children)
        x.release(children);
}

}  // namespace

std::vector<XTopWindow> XProgramWindows(const std::string& display, const std::string& program)
{
    std::vector<XTopWindow> found;
    WithDisplay(display, [&](const XCalls& x, Display* d) {
        Window rootWindow = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        if (!x.tree(d, x.root(d), &rootWindow, &parent, &children, &count))
            return;
        for (unsigned i = 0; i < count; ++i) Collect(x, d, children[i], program, 2, found);
        if (children)
            x.release(children);
    });
    return found;
}

std::vector<XTopWindow> XTopWindows(const std::string& display)
{
    std::vector<XTopWindow> found;
    WithDisplay(display, [&](const XCalls& x, Display* d) {
        Window rootWindow = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        if (!x.tree(d, x.root(d), &rootWindow, &parent, &children, &count))
            return;
        for (unsigned i = 0; i < count; ++i) {
            XWindowAttributes a{};
            if (!x.attributes(d, children[i], &a))
                continue;
            XTopWindow top;
            top.id = children[i];
            top.x = a.x;
            top.y = a.y;
            top.width = a.width;
            top.height = a.height;
            top.mapped = a.map_state == IsViewable;
            top.overrideRedirect = a.override_redirect != 0;
            XClassHint hint{};
            if (x.classHint(d, children[i], &hint)) {
                top.program = hint.res_name ? hint.res_name : "";
                if (hint.res_name)
                    x.release(hint.res_name);
                if (hint.res_class)
                    x.release(hint.res_class);
            }
            found.push_back(top);
        }
        if (children)
            x.release(children);
    });
    return found;
}

bool XAskToClose(const std::string& display, unsigned long window)
{
    bool sent = false;
    WithDisplay(display, [&](const XCalls& x, Display* d) {
        XEvent event;
        std::memset(&event, 0, sizeof event);
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = x.intern(d, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = long(x.intern(d, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        sent = x.send(d, window, False, NoEventMask, &event) != 0;
    });
    return sent;
}

#else

std::vector<XTopWindow> XTopWindows(const std::string&)
{
    return {};
}

std::vector<XTopWindow> XProgramWindows(const std::string&, const std::string&)
{
    return {};
}

bool XAskToClose(const std::string&, unsigned long)
{
    return false;
}

#endif
