// The controls of a dialog template, made inside any window that hosts them: dialogs and
// dialog bars.
#pragma once

#include "base/Types.h"
#include "gfx/GdiObject.h"

class CWnd;
struct DialogTemplate;

// Makes every item of the template as a child control of parent, placed by the dialog base
// units, with the font. FALSE when the parent went away while its controls were being made.
BOOL CreateDialogItems(CWnd* parent, const DialogTemplate& dialog, SIZE base, HFONT font);
