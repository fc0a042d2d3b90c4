// The user's double-click command ("Misc"/"Double-click command"), run on a nickname that was
// double-clicked in a channel's nick list or in the notify list.
#pragma once

#include "base/String.h"

// The command line for the nick: every word that is a lone "%" (the default "/query %") stands
// for it. A "%" inside a word, such as a %sN% reference, is left to the command processor.
CString DoubleClickLine(const CString& command, const CString& nick);

// Runs the line for the nick through the command processor with the channel (empty outside a
// channel) and the nick as the current ones; its output goes to the current output pane.
void RunDoubleClickCommand(const CString& channel, const CString& nick);
