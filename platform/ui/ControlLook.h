// The one look of every control, dialog, menu and common dialog: flat light surfaces, thin
// grey borders, one accent colour for focus, selection and the default button.
#pragma once

#include "base/Types.h"

class CDC;
struct HFONT__;
typedef HFONT__* HFONT;

namespace Look {

constexpr COLORREF kFace = RGB(240, 240, 240);        // dialogs, pages, menus
constexpr COLORREF kField = RGB(255, 255, 255);       // edits, lists, trees
constexpr COLORREF kFieldDisabled = RGB(244, 244, 244);
constexpr COLORREF kBorder = RGB(172, 172, 172);
constexpr COLORREF kBorderLight = RGB(218, 218, 218); // group boxes, separators, tracks
constexpr COLORREF kAccent = RGB(0, 120, 215);
constexpr COLORREF kAccentLight = RGB(204, 228, 247); // pressed buttons, hot menu items
constexpr COLORREF kButton = RGB(225, 225, 225);
constexpr COLORREF kButtonHot = RGB(229, 241, 251);
constexpr COLORREF kText = RGB(0, 0, 0);
constexpr COLORREF kGrayText = RGB(160, 160, 160);
constexpr COLORREF kSelection = kAccent;
constexpr COLORREF kSelectionText = RGB(255, 255, 255);
constexpr COLORREF kSelectionInactive = RGB(217, 217, 217);

// The controls' font: the dialog font of the program's templates (8-point MS Sans Serif).
HFONT GuiFont();

// A one-pixel outline of r in colour.
void Frame(CDC& dc, const RECT& r, COLORREF colour);
// The border of an edit, list or tree field; the accent while it has the focus.
void FieldFrame(CDC& dc, const RECT& r, bool focused, bool enabled);

struct ButtonState {
    bool pressed = false;
    bool isDefault = false;
    bool focused = false;
    bool enabled = true;
};
// The face and border of a push button (text is drawn by the caller).
void PushButton(CDC& dc, const RECT& r, const ButtonState& state);
// A check box square of 13 pixels at box's top-left: check 0, 1 or 2 (indeterminate).
void CheckBox(CDC& dc, const RECT& box, int check, bool pressed, bool enabled);
// A radio circle of 13 pixels at box's top-left.
void RadioButton(CDC& dc, const RECT& box, bool checked, bool pressed, bool enabled);
// A dotted focus outline.
void FocusRect(CDC& dc, const RECT& r);

enum class Direction { Up, Down, Left, Right };
// A small solid triangle centred in r.
void Arrow(CDC& dc, const RECT& r, Direction direction, COLORREF colour);
// A check mark centred in r (menu items).
void CheckMark(CDC& dc, const RECT& r, COLORREF colour);

}  // namespace Look
