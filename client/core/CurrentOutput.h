// Output that belongs to no particular window goes to the current output pane.
#pragma once

#include "base/String.h"

#include <functional>

class CellText;

// Appends one line of IRC-coded text (colour codes and all) to the current
// output pane of the global state record; dropped while there is none.
void WriteToCurrentOutput(const CString& text);
// The same for a line already made into cells (one that shows bytes as they stand); an
// observer sees its plain text.
void WriteToCurrentOutput(const CellText& line);

// Lets a test see every line written, pane or not; an empty function ends it.
void SetCurrentOutputObserver(std::function<void(const CString&)> observer);
