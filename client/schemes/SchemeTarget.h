// SchemeTarget: what the usage rules of schemes look at in a window: a
// channel's name, a built-in window's class word ("CControlBarWnd",
// "CTextWindow:name" ...), or the nick of a private chat's partner.
#pragma once

#include "base/String.h"

class CWnd;

struct SchemeTarget {
    enum Kind { Channel, BuiltIn, Nick, Unknown };
    Kind kind = Unknown;
    CString name;
};

// The target of the window that owns a text pane; Unknown for windows that
// no usage rule can name.
SchemeTarget SchemeTargetOf(const CWnd* window);
