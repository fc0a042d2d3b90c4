/*
 * Lays out a page of fixed text, a welcome paragraph and five rows of label and description, and
 * registers it during static initialisation under the number that the constructor passes to the
 * property page.
 */
#include "script/ScriptIntro.h"

#include "base/Resource.h"
#include "ui/DialogTemplate.h"
#include "ui/Static.h"

namespace {

constexpr UINT kTemplate = 143;

// Each row starts 4 units below the end of the one before: 40 + 18 + 4 = 62, 62 + 18 + 4 = 84, 84
// + 26 + 4 = 114. Descriptions start at 72 and are 264 wide, so they end at 336, where the welcome
// text ends too (8 + 328). A longer description may need more height, and then the rows under it
// move down.
const DialogItemTemplate kItems[] = {
    {"STATIC", 0xFFFF, 8, 8, 328, 26,
     "Welcome to scripting. Here you make Kestrin do things by itself: add your own commands, "
     "answer events on IRC, fill the right-button menus and install modules that other people wrote.",
     SS_LEFT | SS_NOPREFIX},
    {"STATIC", 0xFFFF, 8, 40, 60, 9, "Menus", SS_LEFT},
    {"STATIC", 0xFFFF, 72, 40, 264, 18, "Add your own items to the menus that open with the right mouse button.",
     SS_LEFT | SS_NOPREFIX},
    {"STATIC", 0xFFFF, 8, 62, 60, 9, "Reactions", SS_LEFT},
    {"STATIC", 0xFFFF, 72, 62, 264, 18,
     "Make Kestrin answer something that happens on IRC, such as someone joining a channel.", SS_LEFT | SS_NOPREFIX},
    {"STATIC", 0xFFFF, 8, 84, 60, 9, "Editor", SS_LEFT},
    {"STATIC", 0xFFFF, 72, 84, 264, 26,
     "Write and compile the functions of a module in the script language. This is for programmers; "
     "read the help before you start.",
     SS_LEFT | SS_NOPREFIX},
    {"STATIC", 0xFFFF, 8, 114, 60, 9, "Modules", SS_LEFT},
    {"STATIC", 0xFFFF, 72, 114, 264, 26,
     "Install, create and remove script modules and plug-ins, and move functions between your own module and others.",
     SS_LEFT | SS_NOPREFIX},
    {"STATIC", 0xFFFF, 8, 144, 60, 9, "Aliases", SS_LEFT},
    {"STATIC", 0xFFFF, 72, 144, 264, 26,
     "Make a new command out of one or more command lines, without writing any script yourself.",
     SS_LEFT | SS_NOPREFIX},
};

const DialogTemplate kDialog{WS_CHILD | WS_CAPTION, 0, 0, 0, 344, 204, "Intro", "MS Sans Serif", 8, kItems};

const ResourceEntry kResources[] = {DialogResource(kTemplate, kDialog)};
const ResourceRegistration kRegistration(kResources);

}  // namespace

CScriptIntro::CScriptIntro() : CPropertyPage(kTemplate) {}
