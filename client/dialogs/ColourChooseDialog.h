// CColourChooseDialog: the colour chooser of the scheme editor: the
// platform's colour dialog opened in full on the program's own layout
// (template 217), starting from a given colour.
#pragma once

#include "ui/ColorDialog.h"

class CColourChooseDialog : public CColorDialog {
public:
    CColourChooseDialog(COLORREF initial, CWnd* parent);
};
