/*
 * Asks the X server for the viewable windows whose class hint carries a given name, and returns
 * their titles, screen positions and sizes. Xlib's functions are looked up by name, and a display
 * is opened only when every one of them was found. From the root a recursive walk goes down the
 * window tree, adding a matching window after its descendants. The display is closed before the
 * library that serves it is unloaded. Without the Xlib headers a stub takes the function's place
 * and finds nothing.
 */
#include "support/XWindows.h"

#include <dlfcn.h>

#include <functional>

#if __has_include(<X11/Xlib.h>)
#include <X11/Xlib.h>
#include <X11/Xutil.h>

std::vector<XWindowPlace> XProgramWindows(const std::string& name, const std::string& className)
{
    std::vector<XWindowPlace> found;
    void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    if (!x11)
        return found;
    auto open = reinterpret_cast<Display* (*)(const char*)>(dlsym(x11, "XOpenDisplay"));
    auto close = reinterpret_cast<int (*)(Display*)>(dlsym(x11, "XCloseDisplay"));
    auto root = reinterpret_cast<Window (*)(Display*)>(dlsym(x11, "XDefaultRootWindow"));
    auto query = reinterpret_cast<Status (*)(Display*, Window, Window*, Window*, Window**, unsigned*)>(dlsym(x11, "XQueryTree"));
    auto fetch = reinterpret_cast<Status (*)(Display*, Window, char**)>(dlsym(x11, "XFetchName"));
    auto classHint = reinterpret_cast<Status (*)(Display*, Window, XClassHint*)>(dlsym(x11, "XGetClassHint"));
    auto attributes = reinterpret_cast<Status (*)(Display*, Window, XWindowAttributes*)>(dlsym(x11, "XGetWindowAttributes"));
    auto translate = reinterpret_cast<Bool (*)(Display*, Window, Window, int, int, int*, int*, Window*)>(
        dlsym(x11, "XTranslateCoordinates"));
    auto release = reinterpret_cast<int (*)(void*)>(dlsym(x11, "XFree"));
    // One missing symbol leaves x null, which ends like an unreachable display: the walk is
    // skipped and the list stays empty.
    Display* x = open && close && root && query && fetch && classHint && attributes && translate && release
                     ? open(name.c_str())
                     : nullptr;
    if (x) {
        const Window top = root(x);
        // A window manager puts its frames between the root and the program's windows.
        std::function<void(Window, int)> walk = [&](Window window, int depth) {
            Window parent = 0, rootReturn = 0, *children = nullptr;
            unsigned count = 0;
            // The root is depth 0, so windows at depth 3 are still examined but not asked for
            // children.
            if (depth < 3 && query(x, window, &rootReturn, &parent, &children, &count)) {
                // The server lists them bottom first.
                for (unsigned i = count; i-- > 0;)
                    walk(children[i], depth + 1);
                if (children)
                    release(children);
            }
            if (depth == 0)
                return;
            XClassHint hint{};
            if (!classHint(x, window, &hint))
                return;
            // Compared before the release below, which frees the string. The match is on res_name,
            // not res_class.
            const bool ours = hint.res_name && className == hint.res_name;
            if (hint.res_name)
                release(hint.res_name);
            if (hint.res_class)
                release(hint.res_class);
            XWindowAttributes a{};
            int left = 0, upper = 0;
            Window child = 0;
            // A window inside a frame has its position relative to that frame, so its corner (0,
            // 0) is translated to the root instead of taking a.x and a.y.
            if (!ours || !attributes(x, window, &a) || a.map_state != IsViewable ||
                !translate(x, window, top, 0, 0, &left, &upper, &child))
                return;
            XWindowPlace place{"", left, upper, a.width, a.height};
            char* text = nullptr;
            if (fetch(x, window, &text) && text) {
                place.title = text;
                release(text);
            }
            found.push_back(place);
        };
        walk(top, 0);
        close(x);
    }
    dlclose(x11);
    return found;
}

#else

std::vector<XWindowPlace> XProgramWindows(const std::string&, const std::string&)
{
    return {};
}

#endif
