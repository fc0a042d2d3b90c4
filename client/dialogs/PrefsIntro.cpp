/*
 * Registers a dialog template made up of nothing but static text and hands its number to the
 * property page base, so the page has no message handlers and no data exchange. The template is
 * registered by a namespace-scope object during static initialisation, and no function has to be
 * called to set it up.
 */
#include "dialogs/PrefsIntro.h"

#include "base/Resource.h"
#include "ui/DialogTemplate.h"
#include "ui/Static.h"

namespace {

constexpr UINT kTemplate = 137;

// Names stand at x 8 and explanations at x 72, in rows 18 units apart: the first at 38, the
// seventh at 38 + 6 * 18 = 146. A further row would go at 164 and still end inside the height of
// 204. The items share the id 0xFFFF because no code looks them up.
const DialogItemTemplate kItems[] = {
    {"STATIC", 0xFFFF, 8, 8, 328, 26,
     "Here you tell Kestrin about yourself and how you like it to behave. Every change counts at once and is "
     "kept when you close this window.",
     SS_LEFT | SS_NOPREFIX},
    {"STATIC", 0xFFFF, 8, 38, 60, 9, "Nicks", SS_LEFT},
    {"STATIC", 0xFFFF, 72, 38, 264, 16, "Your nicknames, their passwords and registering them.", SS_LEFT | SS_NOPREFIX},
    {"STATIC", 0xFFFF, 8, 56, 60, 9, "Servers", SS_LEFT},
    {"STATIC", 0xFFFF, 72, 56, 264, 16, "The servers Kestrin connects to, tried in order.", SS_LEFT | SS_NOPREFIX},
    {"STATIC", 0xFFFF, 8, 74, 60, 9, "Your info", SS_LEFT},
    {"STATIC", 0xFFFF, 72, 74, 264, 16, "What others see when they ask who you are. All of it is optional.", SS_LEFT | SS_NOPREFIX},
    {"STATIC", 0xFFFF, 8, 92, 60, 9, "People", SS_LEFT},
    {"STATIC", 0xFFFF, 72, 92, 264, 16, "Your friends and the people you ignore.", SS_LEFT | SS_NOPREFIX},
    {"STATIC", 0xFFFF, 8, 110, 60, 9, "Colours", SS_LEFT},
    {"STATIC", 0xFFFF, 72, 110, 264, 16, "The colours of each kind of message, and words to highlight.", SS_LEFT | SS_NOPREFIX},
    {"STATIC", 0xFFFF, 8, 128, 60, 9, "Sounds", SS_LEFT},
    {"STATIC", 0xFFFF, 72, 128, 264, 16, "Which sound each event plays, and sounds other people play to you.", SS_LEFT | SS_NOPREFIX},
    {"STATIC", 0xFFFF, 8, 146, 60, 9, "Misc.", SS_LEFT},
    {"STATIC", 0xFFFF, 72, 146, 264, 16, "The double-click command, display switches and the notify list.", SS_LEFT | SS_NOPREFIX},
};

const DialogTemplate kDialog{WS_CHILD | WS_CAPTION, 0, 0, 0, 344, 204, "Intro", "MS Sans Serif", 8, kItems};

const ResourceEntry kResources[] = {DialogResource(kTemplate, kDialog)};
const ResourceRegistration kRegistration(kResources);

}  // namespace

CPrefsIntro::CPrefsIntro() : CPropertyPage(kTemplate) {}
