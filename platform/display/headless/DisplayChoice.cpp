#include "display/Display.h"
#include "display/headless/HeadlessDisplay.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

Display* Choose()
{
    const char* wanted = getenv("KESTRIN_DISPLAY");
    if (wanted && *wanted && strcmp(wanted, "headless") != 0)
        fprintf(stderr, "kestrin: display \"%s\" is not available, using headless\n", wanted);
    return new HeadlessDisplay;
}

}  // namespace

Display& GetDisplay()
{
    // Never destroyed: windows of other threads may still reach it while the process exits.
    static Display* display = Choose();
    return *display;
}
