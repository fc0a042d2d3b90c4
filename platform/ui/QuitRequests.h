// Requests from outside that the program end: SIGTERM, SIGINT, SIGHUP and the display's own
// quit. The application's loop turns each into a WM_CLOSE to its main window, or, while there
// is none, into the end of the loop, so the program always leaves through ExitInstance and
// saves what it holds (a logout must not lose the settings).
#pragma once

// Installs the signal handlers (a signal whose disposition was inherited as ignored stays
// ignored, as under nohup) and watches for requests from the calling thread's loop. Returns
// the watch's id for UnwatchFd; 0 when requests cannot be watched.
int WatchQuitRequests();

// Asks the watching loop to close the main window. Safe from any thread and from a signal
// handler; a request made while no loop watches waits for one that does.
void RequestQuit();
