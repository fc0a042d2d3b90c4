#include "support/XTopWindows.h"

#include <dlfcn.h>

#if __has_include(<X11/Xlib.h>)
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#endif

std::vector<XTopWindow> XTopWindows(const std::string& display)
{
    std::vector<XTopWindow> out;
#if __has_include(<X11/Xlib.h>)
    void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    if (!x11)
        return out;
    auto open = reinterpret_cast<Display* (*)(const char*)>(dlsym(x11, "XOpenDisplay"));
    auto close = reinterpret_cast<int (*)(Display*)>(dlsym(x11, "XCloseDisplay"));
    auto root = reinterpret_cast<Window (*)(Display*)>(dlsym(x11, "XDefaultRootWindow"));
    auto tree = reinterpret_cast<Status (*)(Display*, Window, Window*, Window*, Window**, unsigned*)>(dlsym(x11, "XQueryTree"));
    auto attributes = reinterpret_cast<Status (*)(Display*, Window, XWindowAttributes*)>(dlsym(x11, "XGetWindowAttributes"));
    auto release = reinterpret_cast<int (*)(void*)>(dlsym(x11, "XFree"));
    auto classHint = reinterpret_cast<Status (*)(Display*, Window, XClassHint*)>(dlsym(x11, "XGetClassHint"));
    Display* x = open && close && root && tree && attributes && release && classHint ? open(display.c_str()) : nullptr;
    if (x) {
        Window rootReturn = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        if (tree(x, root(x), &rootReturn, &parent, &children, &count)) {
            for (unsigned i = 0; i < count; ++i) {
                XWindowAttributes a{};
                if (!attributes(x, children[i], &a))
                    continue;
                XTopWindow w{children[i], a.x, a.y, a.width, a.height, a.map_state == IsViewable, a.override_redirect != 0, ""};
                XClassHint hint{};
                if (classHint(x, children[i], &hint)) {
                    w.program = hint.res_name ? hint.res_name : "";
                    if (hint.res_name)
                        release(hint.res_name);
                    if (hint.res_class)
                        release(hint.res_class);
                }
                out.push_back(w);
            }
            if (children)
                release(children);
        }
        close(x);
    }
    dlclose(x11);
#else
    (void)display;
#endif
    return out;
}
