#include "support/XInput.h"

#include <dlfcn.h>

#include <functional>

#if __has_include(<X11/Xlib.h>)
#include <X11/Xlib.h>

namespace {

struct XLibraries {
    void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    void* xtst = dlopen("libXtst.so.6", RTLD_NOW | RTLD_LOCAL);
    ~XLibraries()
    {
        if (xtst)
            dlclose(xtst);
        if (x11)
            dlclose(x11);
    }
    template <typename F>
    F* From(void* library, const char* name) const
    {
        return library ? reinterpret_cast<F*>(dlsym(library, name)) : nullptr;
    }
};

// Runs send on an open connection to the display and flushes it; false when that cannot be done.
bool WithDisplay(const std::string& name, const std::function<bool(const XLibraries&, Display*)>& send)
{
    XLibraries libs;
    auto* open = libs.From<Display*(const char*)>(libs.x11, "XOpenDisplay");
    auto* close = libs.From<int(Display*)>(libs.x11, "XCloseDisplay");
    auto* sync = libs.From<int(Display*, Bool)>(libs.x11, "XSync");
    if (!open || !close || !sync || !libs.xtst)
        return false;
    Display* x = open(name.c_str());
    if (!x)
        return false;
    const bool sent = send(libs, x);
    sync(x, False);
    close(x);
    return sent;
}

}  // namespace

bool XClickAt(const std::string& display, int x, int y)
{
    return WithDisplay(display, [&](const XLibraries& libs, Display* d) {
        auto* motion = libs.From<int(Display*, int, int, int, unsigned long)>(libs.xtst, "XTestFakeMotionEvent");
        auto* button = libs.From<int(Display*, unsigned, Bool, unsigned long)>(libs.xtst, "XTestFakeButtonEvent");
        if (!motion || !button)
            return false;
        motion(d, -1, x, y, 0);
        button(d, 1, True, 30);
        button(d, 1, False, 60);
        return true;
    });
}

bool XPressKey(const std::string& display, const char* keysym)
{
    return WithDisplay(display, [&](const XLibraries& libs, Display* d) {
        auto* key = libs.From<int(Display*, unsigned, Bool, unsigned long)>(libs.xtst, "XTestFakeKeyEvent");
        auto* symbol = libs.From<KeySym(const char*)>(libs.x11, "XStringToKeysym");
        auto* code = libs.From<KeyCode(Display*, KeySym)>(libs.x11, "XKeysymToKeycode");
        if (!key || !symbol || !code)
            return false;
        const KeyCode k = code(d, symbol(keysym));
        if (k == 0)
            return false;
        key(d, k, True, 0);
        key(d, k, False, 30);
        return true;
    });
}

#else

bool XClickAt(const std::string&, int, int)
{
    return false;
}

bool XPressKey(const std::string&, const char*)
{
    return false;
}

#endif
