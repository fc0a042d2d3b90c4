/*
 * Settles which display this process uses: GetDisplay runs Choose once, and later calls return the
 * same object.
 */
#include "display/Display.h"
#include "display/headless/HeadlessDisplay.h"
#include "display/sdl/SdlDisplay.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

bool DesktopConfigured()
{
    const char* x = getenv("DISPLAY");
    const char* wayland = getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as absent.
    return (x && *x) || (wayland && *wayland);
}

Display* Choose()
{
    const char* wanted = getenv("KESTRIN_DISPLAY");
    // An empty KESTRIN_DISPLAY falls through to detection: with DISPLAY=":0" the name becomes
    // "sdl", with neither desktop variable set "headless".
    const std::string name = wanted && *wanted ? wanted : DesktopConfigured() ? "sdl" : "headless";
    if (name == "sdl") {
        std::string error;
        if (Display* sdl = SdlDisplay::Start(&error))
            return sdl;
        fprintf(stderr, "kestrin: %s; using the headless display\n", error.c_str());
    } else if (name != "headless") {
        fprintf(stderr, "kestrin: display \"%s\" is not available, using headless\n", name.c_str());
    }
    return new HeadlessDisplay;
}

}  // namespace

// Threads racing for the first call wait until one Choose has finished.
Display& GetDisplay()
{
    // Never destroyed: windows of other threads may still reach it while the process exits.
    static Display* display = Choose();
    return *display;
}
