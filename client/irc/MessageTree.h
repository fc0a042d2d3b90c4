// The notification tree of every IRC message kind, with the names that the
// script and scheme event pickers show.
#pragma once

class IRCNotifyList;

// Adds the kinds under an empty root, so that each node's code is the type
// code of its kind (PRIVMSG 0x1, NormalPM 0x101, PrivateMessage 0x10101 ...).
void BuildMessageTree(IRCNotifyList& root);
