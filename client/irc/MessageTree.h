// The notification tree of every IRC message kind, with the names that the
// script and scheme event pickers show.
#pragma once

#include "base/String.h"
#include "base/Types.h"

class IRCNotifyList;

// Adds the kinds under an empty root, so that each node's code is the type
// code of its kind (PRIVMSG 0x1, NormalPM 0x101, PrivateMessage 0x10101 ...).
void BuildMessageTree(IRCNotifyList& root);

// The tree of every kind as BuildMessageTree makes it, without requests: what the event pickers
// show and what type codes from files and the user are checked against.
const IRCNotifyList& MessageTypes();
// Whether the code is that of a kind of the tree.
bool IsMessageType(DWORD code);
// The name of a kind's code; empty for a code that is none.
CString MessageTypeName(DWORD code);
