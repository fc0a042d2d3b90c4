#include "dialogs/PrefsIntro.h"

#include "base/Resource.h"
#include "ui/DialogTemplate.h"
#include "ui/Static.h"

namespace {

constexpr UINT kTemplate = 137;

const DialogItemTemplate kItems[] = {
    {"STATIC", 0xFFFF, 8, 8, 328, 26,
     "Here you tell Kestrin about yourself and how you like it to behave. Every change counts at once and is "
     "kept when you close this window.",
     SS_LEFT | SS_NOPREFIX},
    {"STATIC", 0xFFFF, 8, 40, 60, 9, "Nicks", SS_LEFT},
    {"STATIC", 0xFFFF, 72, 40, 264, 18, "Your nicknames and their passwords.", SS_LEFT | SS_NOPREFIX},
    {"STATIC", 0xFFFF, 8, 60, 60, 9, "Servers", SS_LEFT},
    {"STATIC", 0xFFFF, 72, 60, 264, 18, "The servers Kestrin connects to, tried in order.", SS_LEFT | SS_NOPREFIX},
    {"STATIC", 0xFFFF, 8, 80, 60, 9, "Your info", SS_LEFT},
    {"STATIC", 0xFFFF, 72, 80, 264, 18, "What others see when they ask who you are. All of it is optional.",
     SS_LEFT | SS_NOPREFIX},
    {"STATIC", 0xFFFF, 8, 100, 60, 9, "Misc.", SS_LEFT},
    {"STATIC", 0xFFFF, 72, 100, 264, 18, "The double-click command, display switches and the notify list.",
     SS_LEFT | SS_NOPREFIX},
};

const DialogTemplate kDialog{WS_CHILD | WS_CAPTION, 0, 0, 0, 344, 204, "Intro", "MS Sans Serif", 8, kItems};

const ResourceEntry kResources[] = {DialogResource(kTemplate, kDialog)};
const ResourceRegistration kRegistration(kResources);

}  // namespace

CPrefsIntro::CPrefsIntro() : CPropertyPage(kTemplate) {}
