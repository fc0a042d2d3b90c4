#include "dialogs/PrefsNicknames.h"

#include "base/Resource.h"
#include "ui/DialogTemplate.h"
#include "ui/Static.h"

namespace {

constexpr UINT kTemplate = 138;

const DialogItemTemplate kItems[] = {
    {"STATIC", 0xFFFF, 8, 8, 328, 26,
     "This page is not in this version of Kestrin yet. Change your nickname with the /nick command meanwhile.",
     SS_LEFT | SS_NOPREFIX},
};

const DialogTemplate kDialog{WS_CHILD | WS_CAPTION, 0, 0, 0, 344, 204, "Nicks", "MS Sans Serif", 8, kItems};

const ResourceEntry kResources[] = {DialogResource(kTemplate, kDialog)};
const ResourceRegistration kRegistration(kResources);

}  // namespace

CPrefsNicknames::CPrefsNicknames() : CPropertyPage(kTemplate) {}
