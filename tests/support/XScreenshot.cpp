/*
 * Copies the root window of an X display into packed RGB bytes through Xlib calls looked up at run
 * time. GrabXScreen fetches one image of the root's size over its own connection and takes each
 * colour out with its mask and the shift that Shift finds; image, connection and library are then
 * let go in that order. Without Xlib's header a stub gives an empty picture.
 */
#include "support/XScreenshot.h"

#include <dlfcn.h>

#if __has_include(<X11/Xlib.h>)
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

// Counts the zero bits below the lowest set one: 0xFF0000 gives 16. The test for zero ends the
// loop on an empty mask.
int Shift(unsigned long mask)
{
    int s = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++s;
    }
    return s;
}

}  // namespace

XScreenshot GrabXScreen(const std::string& name)
{
    XScreenshot shot;
    void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    if (!x11)
        return shot;
    auto open = reinterpret_cast<Display* (*)(const char*)>(dlsym(x11, "XOpenDisplay"));
    auto close = reinterpret_cast<int (*)(Display*)>(dlsym(x11, "XCloseDisplay"));
    auto root = reinterpret_cast<Window (*)(Display*)>(dlsym(x11, "XDefaultRootWindow"));
    auto getImage = reinterpret_cast<XImage* (*)(Display*, Drawable, int, int, unsigned, unsigned, unsigned long, int)>(dlsym(x11, "XGetImage"));
    auto attributes = reinterpret_cast<Status (*)(Display*, Window, XWindowAttributes*)>(dlsym(x11, "XGetWindowAttributes"));
    Display* x = open && close && root && getImage && attributes ? open(name.c_str()) : nullptr;
    if (x) {
        XWindowAttributes a{};
        attributes(x, root(x), &a);
        // `a` stays zero when the attributes cannot be read, so the width also tells whether that
        // call worked.
        XImage* image = a.width > 0 ? getImage(x, root(x), 0, 0, unsigned(a.width), unsigned(a.height), ~0UL, ZPixmap) : nullptr;
        if (image && image->bits_per_pixel == 32) {
            shot.width = image->width;
            shot.height = image->height;
            shot.rgb.resize(size_t(shot.width) * size_t(shot.height) * 3);
            const int r = Shift(image->red_mask), g = Shift(image->green_mask), b = Shift(image->blue_mask);
            for (int y = 0; y < image->height; ++y) {
                // Rows are stepped by bytes_per_line, as the image may pad them; the output has no
                // padding.
                const auto* row = reinterpret_cast<const uint32_t*>(image->data + size_t(y) * size_t(image->bytes_per_line));
                uint8_t* out = shot.rgb.data() + size_t(y) * size_t(shot.width) * 3;
                for (int px = 0; px < image->width; ++px, out += 3) {
                    const unsigned long v = row[px];
                    out[0] = uint8_t((v & image->red_mask) >> r);
                    out[1] = uint8_t((v & image->green_mask) >> g);
                    out[2] = uint8_t((v & image->blue_mask) >> b);
                }
            }
        }
        if (image)
            image->f.destroy_image(image);
        close(x);
    }
    dlclose(x11);
    return shot;
}

#else

XScreenshot GrabXScreen(const std::string&)
{
    return XScreenshot();
}

#endif
