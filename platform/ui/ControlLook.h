// The one look of every control, dialog, menu, scroll bar and frame: the classic 3-D desktop.
// Grey faces lit from the top left, sunken white fields, raised buttons, navy selections with
// white text, and solid black glyphs. The colours are the system colours.
#pragma once

#include "base/Types.h"
#include "gfx/SysColors.h"

class CDC;
struct HFONT__;
typedef HFONT__* HFONT;

namespace Look {

constexpr COLORREF kFace = SysColour(COLOR_BTNFACE);            // dialogs, pages, buttons, menus
constexpr COLORREF kHighlight = SysColour(COLOR_BTNHIGHLIGHT);  // the lit side of an edge
constexpr COLORREF kLight = SysColour(COLOR_3DLIGHT);
constexpr COLORREF kShadow = SysColour(COLOR_BTNSHADOW);        // the side away from the light
constexpr COLORREF kDarkShadow = SysColour(COLOR_3DDKSHADOW);
constexpr COLORREF kField = SysColour(COLOR_WINDOW);            // edits, lists, trees
constexpr COLORREF kText = SysColour(COLOR_BTNTEXT);
constexpr COLORREF kGrayText = SysColour(COLOR_GRAYTEXT);
constexpr COLORREF kSelection = SysColour(COLOR_HIGHLIGHT);
constexpr COLORREF kSelectionText = SysColour(COLOR_HIGHLIGHTTEXT);

// The controls' font: the dialog font of the program's templates (8-point MS Sans Serif).
HFONT GuiFont();

enum class Edge {
    Raised,        // window frames, menus, tab pages, scroll-bar parts: two pixels
    Sunken,        // edits, lists, trees, combo boxes, check boxes: two pixels
    Etched,        // group boxes and dividers: a groove two pixels wide
    Button,        // push buttons: two pixels, the outer light line white
    ButtonPushed,  // caption buttons held down
    ThinSunken,    // progress bars and sunken statics: one pixel
};
void DrawEdge(CDC& dc, const RECT& r, Edge edge);
// The width of the sunken edge around a bordered field.
constexpr int kFieldEdge = 2;
// r made smaller by `by` on every side.
RECT Inset(const RECT& r, int by);

// A one-pixel outline of r in colour.
void Frame(CDC& dc, const RECT& r, COLORREF colour);

struct ButtonState {
    bool pressed = false;
    bool isDefault = false;
    bool enabled = true;
};
// The face and edges of a push button (the caller draws the label, one pixel further right
// and down while pressed, and the focus rectangle at FocusInset).
void PushButton(CDC& dc, const RECT& r, const ButtonState& state);
int FocusInset(const ButtonState& state);
// A check box square of 13 pixels at box's top-left: check 0, 1 or 2 (indeterminate).
void CheckBox(CDC& dc, const RECT& box, int check, bool pressed, bool enabled);
// A radio circle of 12 pixels at box's top-left.
void RadioButton(CDC& dc, const RECT& box, bool checked, bool pressed, bool enabled);
// A dotted focus outline.
void FocusRect(CDC& dc, const RECT& r);
// Text of a disabled control: grey with a white relief below and to the right.
void DisabledText(CDC& dc, const char* text, int count, RECT r, UINT format);

// A small picture given as rows of '#' (ink) and any other character (nothing), centred in r,
// moved by `offset` pixels right and down; disabled ones are drawn grey in relief.
void Glyph(CDC& dc, const RECT& r, const char* const* rows, int count, int offset, bool enabled);

enum class Direction { Up, Down, Left, Right };
// A solid triangle centred in r, seven pixels across.
void Arrow(CDC& dc, const RECT& r, Direction direction, COLORREF colour);
// A raised button with a black arrow (scroll bars, combo boxes); pushed, it lies flat.
void ArrowButton(CDC& dc, const RECT& r, Direction direction, bool pushed, bool enabled);
// A scroll bar's track: face and white in a fine chequer.
void Track(CDC& dc, const RECT& r);
// A scroll bar's thumb.
void Thumb(CDC& dc, const RECT& r);
// A check mark seven pixels square, centred in r (check boxes, menus).
void CheckMark(CDC& dc, const RECT& r, COLORREF colour);

}  // namespace Look
