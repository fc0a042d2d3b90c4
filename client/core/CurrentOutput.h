// Output that belongs to no particular window goes to the current output pane.
#pragma once

#include "base/String.h"

#include <functional>

// Appends one line of IRC-coded text (colour codes and all) to the current
// output pane of the global state record; dropped while there is none.
void WriteToCurrentOutput(const CString& text);

// Lets a test see every line written, pane or not; an empty function ends it.
void SetCurrentOutputObserver(std::function<void(const CString&)> observer);
