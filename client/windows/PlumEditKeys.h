// The typing rules of the client's edit control (CPlumEdit): keys that insert IRC formatting
// codes, and the automatic indentation of script text. Kept apart from the control so that the
// rules hold for any edit control that types them.
#pragma once

#include "base/String.h"
#include "base/Types.h"

class PlumEditKeys {
public:
    // The formatting code a typed character inserts instead of itself (Ctrl+B bold 2, Tab
    // underline 31, Ctrl+K colour 3, Ctrl+R reverse 22, Ctrl+S plain 15), or 0 for none.
    static char FormattingCode(UINT ch);
    // Spaces to type after Enter on this line: its leading spaces, two fewer when its text starts
    // with "}", never fewer than none. Only the first 512 characters of the line count.
    static int IndentAfterEnter(const CString& line);
    // Spaces to type before a "{" on this line: two when the line holds anything after its
    // leading spaces, else none.
    static int SpacesBeforeBrace(const CString& line);
};
