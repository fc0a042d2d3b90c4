/*
 * Shows a numbered tip in a modal dialog and remembers, per tip, that the user wants no more of
 * it. One number serves as the string resource to display and as the name of the profile entry.
 * The constructor reads both, DoModal decides whether anything appears, the data exchange moves
 * text and check box state between members and controls, and OnOK writes the dismissal. A flag
 * shared by all instances lets one tip at a time on screen.
 */
#include "windows/OneShotDialog.h"

#include "base/Resource.h"
#include "ui/Button.h"
#include "ui/DataExchange.h"
#include "ui/DialogTemplate.h"
#include "ui/Static.h"
#include "ui/WinApp.h"

#include <atomic>

const char* const COneShotDialog::kSection = "One-shot information";

namespace {

constexpr UINT kTemplate = 204;
constexpr UINT kText = 1004;
constexpr UINT kDontShow = 1003;

// Positions are in dialog units: the text ends at 10 + 220 = 230 and the button at 180 + 50 = 230,
// which leaves a margin of 10 in the 240-wide dialog. The text item starts empty and is filled by
// DoDataExchange. The order of the items is also the tab order.
const DialogItemTemplate kItems[] = {
    {"STATIC", kText, 10, 10, 220, 84, "", SS_LEFT | SS_NOPREFIX},
    {"BUTTON", kDontShow, 10, 102, 140, 10, "Don't show this again", WS_TABSTOP | BS_AUTOCHECKBOX},
    {"BUTTON", IDOK, 180, 99, 50, 14, "OK", WS_TABSTOP | BS_DEFPUSHBUTTON},
};

const DialogTemplate kDialog{WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 0, 240, 120,
                             "For your information...", "MS Sans Serif", 8, kItems};

// Each tip's id doubles as its profile entry name. Renumbering a tip brings it back for users who
// dismissed it, and giving a dismissed tip's id to a new text hides that text from them. A static
// control clips what doesn't fit, so a longer text may need a larger box in kItems.
const ResourceEntry kResources[] = {
    DialogResource(kTemplate, kDialog),
    StringResource(61220, "Welcome to Kestrin's script-language editor.\n\nIf you are not a programmer, the script language may take some getting used to, and the basic concepts behind the \"functions\" and \"modules\" might need to be explained.\n\nThis section is only intended for advanced users, and you will need to access the Help before you can code any scripts yourself."),
    StringResource(61221, "You've just received a private message.\n\nThe message appears in its own box, which starts off minimised; you can see a button for it in the switchbar at the bottom of the screen, with the sender's name highlighted in red.\n\nTo read and answer the message, OK this box and click on the red-highlighted button to bring up the window."),
    StringResource(61222, "You've just received a DCC file offer.\n\nThat means somebody is trying to send you a file. Until you give the go-ahead, the file transfer won't start; if you click on the red-highlighted button on the switchbar, you can choose to receive the file or not, using buttons on the box that appears."),
    StringResource(61224, "\"Reactions\" are used to make Kestrin respond in some way to events happening on IRC. For example, you could create a special message to be sent to people who \"ping\" you.\n\nBecause creating reactions is a complex task, the first place to start is with the Help; click the \"Help and Advice\" bar in the dialog, right after okaying this box."),
    StringResource(61225, "On this screen, you provide information that everyone else on IRC (who wants to) can see.\n\nRemember, you don't have to enter anything here, so if you're at all unsure about providing personal information, don't do so.\n\nThere's more advice in the help; click the \"Help and Advice\" bar for that."),
    StringResource(61226, "You use this screen to control what Kestrin does when you receive files.\n\nThere are lots of options which might be a little incomprehensible at first sight, so be sure to click \"Help and Advice\" for an explanation.\n\nIf you're not sure how to -send- a file to somebody else, it's pretty easy; just right-click on their name and choose \"Send file\"."),
    StringResource(61229, "This \"Join All\" tab is used to list available channels.\n\nIf you just want to join a channel whose name you know, go to the \"Favourites\" tab and add it to that list, or type a \"/join #channelname\" command into an already-open channel window."),
    StringResource(61230, "This box is quite self-explanatory, but the \"Help and Advice\" can still be useful to read sometime.\n\nIn particular, you should note that the \"Auto-join\" option doesn't take effect until the next time you load Kestrin."),
    StringResource(61231, "You just received a notice.\n\nNotices are similar to ordinary IRC messages, but they are displayed differently, and Kestrin won't open a new window for them; unless a window is already open that's appropriate for the notice, notices go to the -current- window. So the person sending the notice might not be in the channel window where the message appeared. "),
    StringResource(61232, "You've selected to install a plug-in, but is it safe to do so?\n\nOnce you install a plug-in, there are no security restrictions on its behaviour. The plug-in contains actual program code, just as if you were running a .exe file. Because of this, plug-ins could potentially destroy your data.\n\nFor some tips on this security issue, cancel the next dialog and then click the \"Help and Advice\" bar."),
    StringResource(61233, "You've selected to install a script module, but is it safe?\n\nAlthough script modules are to some extent restricted in their activities (it would be difficult to write one that erased your hard disk, for instance) they could still mess you up in some ways; it's certainly possible for a module to make Kestrin practically unusable (though usually uninstalling it will fix things).\n\nIf you want more advice on this issue, you should cancel the next dialog; then click the \"Help and Advice\" bar."),
    StringResource(61234, "This is the absolute last dialog box before you get into the program proper, I promise. :)\n\nKestrin generally starts with a blank screen like the one underneath here. This might be a bit daunting initially, so we've provided assistance; after you OK this, just click the \"Help\" button and choose \"Show Me... how to get started\"."),
    StringResource(61235, "The script currently running appears to be taking a long time.\n\nIf you would like to abort the script (because it seems to have got stuck) you can do so at any time after OK'ing this dialog box. Press and hold the Pause key to abort the script. If that doesn't work the first time, try repeatedly."),
    StringResource(61237, "The message you just received (shown by a person's nickname and square bracketed \"CTCP\" text) is a CTCP message. These messages are normally intended to communicate with the IRC program (some, like PING and VERSION, are automatically handled by Kestrin and other clients) rather than with you - so there is no need to respond to these messages."),
    StringResource(61238, "Are you sure you needed to check the 'Password' box?\n\nThe vast majority of IRC servers do not require passwords for access. You only need them when entering some private networks.\n\nThere's no need to check this box to make Kestrin send your DALnet nickname passwords; it does that automatically. This box only deals with server passwords."),
    StringResource(61239, "Installing a new scheme is usually fairly safe, but it is not without potential hazards.\n\nSchemes cannot do anything hostile unless you click on a window. When you click on a window, they can run script commands and load URLs in your browser window.\n\nIf you are not entirely sure you can trust the source of this scheme, you should either not install it, or use the Edit facility after installing to see if it has any potentially dangerous hotspots."),
};

// Objects in one source file are initialised in the order of their definitions, so this stays
// below kResources, which in turn stays below the dialog and items it refers to.
const ResourceRegistration kRegistration(kResources);

// A tip on screen keeps others away until it closes.
std::atomic<bool> g_onScreen{false};

// Gives the number in decimal, so tip 61221 has the entry "61221". Reading and writing both go
// through here; if the two differed, a dismissal would be stored but never found.
CString EntryOf(UINT tip)
{
    CString entry;
    entry.Format("%i", int(tip));
    return entry;
}

}  // namespace

COneShotDialog::COneShotDialog(UINT tip, CWnd* parent) : CDialog(kTemplate, parent), m_tip(tip)
{
    m_text.LoadString(tip);
    CWinApp* app = AfxGetApp();
    // Any stored value other than 0 becomes 1, the checked state of the box. A missing entry, or
    // no application object, counts as not dismissed, so the tip shows. The entry is read once, at
    // construction: an object built earlier doesn't notice a dismissal stored later.
    m_dismissed = app && app->GetProfileInt(kSection, EntryOf(tip), 0) != 0 ? 1 : 0;
}

INT_PTR COneShotDialog::DoModal()
{
    // The order of the two tests matters. A dismissed tip returns before the exchange; the other
    // way round it would set the flag and leave without clearing it, and no tip would show again.
    // The exchange tests and sets in one step, so of two callers just one gets through, even on
    // different threads. A second call can also come on the same thread, because the modal dialog
    // keeps dispatching messages.
    if (m_dismissed || g_onScreen.exchange(true))
        return IDOK;
    const INT_PTR result = CDialog::DoModal();
    // Reached only by the call that set the flag; a skipped tip must not clear it while the other
    // is still on screen.
    g_onScreen = false;
    return result;
}

// Runs in both directions: when the dialog opens it fills the text and the check box from the
// members, and UpdateData(TRUE) reads them back. The box starts unchecked, since DoModal lets no
// dismissed tip get this far.
void COneShotDialog::DoDataExchange(CDataExchange* dx)
{
    DDX_Text(dx, int(kText), m_text);
    DDX_Check(dx, int(kDontShow), m_dismissed);
}

void COneShotDialog::OnOK()
{
    // Until this call m_dismissed still holds its value from before the dialog opened, so it has
    // to come before the test below. If the exchange fails, the dialog stays open and nothing is
    // stored.
    if (!UpdateData(TRUE))
        return;
    // An unchecked box writes nothing, so the tip comes up again next time. Closing by Escape or
    // the title bar cancels the dialog without passing here, and a checked box then has no lasting
    // effect.
    if (m_dismissed) {
        if (CWinApp* app = AfxGetApp())
            app->WriteProfileInt(kSection, EntryOf(m_tip), 1);
    }
    EndDialog(IDOK);
}
