// CPlumEdit: the client's edit control for messages and script text. Control keys insert the
// IRC formatting codes, Enter keeps the indentation of the line (two spaces less after a
// closing brace) and an opening brace after text is set off by two spaces. Tab types its code
// also in a dialog, so there the keyboard leaves the edit with Shift+Tab.
#pragma once

#include "ui/Edit.h"

class CPlumEdit : public CEdit {
protected:
    void OnChar(UINT ch, UINT repeat, UINT flags);
    UINT OnGetDlgCode();

    DECLARE_MESSAGE_MAP()

private:
    // The line of the caret, at most 512 characters.
    CString CurrentLine() const;
};
