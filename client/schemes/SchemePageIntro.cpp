/*
 * Builds a page of fixed text from a template held in code, which is registered under number 212
 * during static initialisation and picked by that same number in the constructor, with no message
 * handlers and no access to a scheme.
 */
#include "schemes/SchemePageIntro.h"

#include "base/Resource.h"
#include "ui/DialogTemplate.h"
#include "ui/Static.h"

namespace {

constexpr UINT kTemplate = 212;

// Every control has the id 0xFFFF because no code here looks one up. Positions and sizes are in
// dialog units: the labels run from 8 to 64 and their descriptions start at 68, and the last row
// ends at 186 + 18 = 204, inside the page height of 228.
const DialogItemTemplate kItems[] = {
    {"STATIC", 0xFFFF, 8, 8, 312, 18,
     "This dialog box allows you to make changes to a particular scheme file. If you want to create a  new scheme, "
     "or delete a scheme, use the Schemes page of the Prefs window instead.",
     SS_LEFT | SS_NOPREFIX},
    {"STATIC", 0xFFFF, 8, 34, 56, 9, "Usage", SS_LEFT},
    {"STATIC", 0xFFFF, 68, 34, 252, 9, "Choose which windows this scheme should apply to", SS_LEFT | SS_NOPREFIX},
    {"STATIC", 0xFFFF, 8, 50, 56, 9, "Text", SS_LEFT},
    {"STATIC", 0xFFFF, 68, 50, 252, 18,
     "Control text options like text position, font, and colour options for the scheme", SS_LEFT | SS_NOPREFIX},
    {"STATIC", 0xFFFF, 8, 74, 56, 9, "Graphics", SS_LEFT},
    {"STATIC", 0xFFFF, 68, 74, 252, 18,
     "Set up the background graphics, and any \"hot spots\" (clickable areas) used", SS_LEFT | SS_NOPREFIX},
    {"STATIC", 0xFFFF, 8, 102, 312, 36,
     "Note: several pages of this dialog box use a complicated co-ordinate positioning system to specify where "
     "text or graphics should be drawn. This is necessary because schemes can apply to windows of any size, so "
     "simple pixel co-ordinates are not sufficient.",
     SS_LEFT | SS_NOPREFIX},
    {"STATIC", 0xFFFF, 8, 144, 312, 36,
     "The positioning system uses three edit boxes. The first box is a pixel-based value. The second and third "
     "boxes control where the value is taken from, as a proportion 0-256 of width (second box) and height (third "
     "box).",
     SS_LEFT | SS_NOPREFIX},
    {"STATIC", 0xFFFF, 8, 186, 312, 18,
     "For more information, click the help-bar on any dialog page that uses these co-ordinates.",
     SS_LEFT | SS_NOPREFIX},
};

const DialogTemplate kDialog{WS_CHILD | WS_CAPTION, 0, 0, 0, 328, 228, "Intro", "MS Sans Serif", 8, kItems};

const ResourceEntry kResources[] = {DialogResource(kTemplate, kDialog)};
// Objects in one source file are initialised in the order they are defined, so the items, the
// dialog and the entry table must stay above this one.
const ResourceRegistration kRegistration(kResources);

}  // namespace

CSchemePageIntro::CSchemePageIntro() : CPropertyPage(kTemplate) {}
