// Windows of which the program keeps one at a time, reached through the global that holds it.
#pragma once

// Brings the open window forward, or makes it. Such a window sets `current` to itself when it is
// built and clears it when it goes, so a window that failed to come up and was not deleted by
// its own teardown is still `current`, and is deleted here.
template <class Window, class... Args>
Window* OpenOneWindow(Window*& current, Args&&... args)
{
    if (Window* window = current) {
        window->BringForward();
        return window;
    }
    auto* window = new Window(static_cast<Args&&>(args)...);
    if (!window->Create() && current == window) {
        delete window;
        return nullptr;
    }
    return current;
}
