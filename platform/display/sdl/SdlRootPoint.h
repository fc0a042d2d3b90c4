// Where the desktop's pointer was when an X event of the pointer happened, read from the event
// itself. SDL's own idea of the global pointer is only refreshed by the desktop's raw input,
// which stops while a button is held (the press's window holds the pointer), so a drag would
// otherwise keep reporting the point where it started.
#pragma once

union SDL_Event;

// For a window-system event (SDL_SYSWMEVENT) that carries the pointer's place on the screen:
// true, with that place. False for any other event, or on a desktop that is not X.
bool RootPointOfEvent(const SDL_Event& event, int* x, int* y);
