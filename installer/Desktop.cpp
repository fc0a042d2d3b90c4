/*
 * Takes the first of three environment variables that holds text as proof of a display; one set to
 * nothing counts as unset.
 */
#include "Desktop.h"

#include <cstdio>
#include <cstdlib>
#include <initializer_list>

bool HasDesktop(const char* program)
{
    for (const char* name : {"KESTRIN_DISPLAY", "DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value && *value)
            return true;
    }
    std::fprintf(stderr, "%s needs a graphical desktop: DISPLAY is not set. Run it from your desktop session.\n",
                 program);
    return false;
}
