/*
 * Shows one tip per start and keeps its place in a single profile number. ShowNext looks at that
 * number only to see whether tips are off; OnInitDialog reads it again, picks the text and stores
 * the number of the following tip. Closing stores 0 over it if the box is ticked, so the advance
 * must come before the close. OK and the window's close button end in the same handler.
 */
#include "dialogs/TipOfTheDayDlg.h"

#include "base/Resource.h"
#include "ui/Button.h"
#include "ui/DataExchange.h"
#include "ui/DialogTemplate.h"
#include "ui/Edit.h"
#include "ui/Static.h"
#include "ui/WinApp.h"

namespace {

using T = CTipOfTheDayDlg;
const DialogItemTemplate kItems[] = {
    {"EDIT", T::kText, 7, 7, 236, 96, "", WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL},
    {"BUTTON", T::kNoMore, 7, 111, 150, 10, "Don't show any more tips", WS_TABSTOP | BS_AUTOCHECKBOX},
    {"BUTTON", T::kOk, 193, 108, 50, 14, "OK", WS_TABSTOP | BS_DEFPUSHBUTTON},
};

const DialogTemplate kDialog{WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 0, 250, 129, "Tip of the day",
                             "MS Sans Serif", 8, kItems};

const ResourceEntry kResources[] = {DialogResource(CTipOfTheDayDlg::kTemplate, kDialog)};
const ResourceRegistration kRegistration(kResources);

// The array has exactly kTips places: one text too many does not compile, but one too few leaves a
// null pointer at the end. The closing text announces that the first tip follows, so it must stay
// last to agree with the wrap in OnInitDialog.
const char* const kTipTexts[CTipOfTheDayDlg::kTips] = {
    "This window displays a tip each time you start Kestrin.\r\n\r\nIf you'd rather not see them, tick the box "
    "below; you can read them all in the help whenever you like.",
    "Today: the right mouse button.\r\n\r\nRight-click on a nickname, a channel window or the background for a "
    "menu of what you can do there.",
    "Today: user info.\r\n\r\nRight-click a nickname and choose \"User info\" to see what that person tells about "
    "themselves. Fill in your own on the \"Your info\" page of the preferences.",
    "Today: background colours.\r\n\r\nSchemes change how each window looks, its background included: see the "
    "Schemes page of the preferences.",
    "Today: arranging windows.\r\n\r\nThe switch bar at the bottom shows every window; click one to bring it "
    "forward.",
    "Today: the lag indicator.\r\n\r\nThe number at the right of the switch bar is how long the server takes to "
    "answer. A large one means a slow link.",
    "Today: the top window\r\n\r\nThe text at the top of the main window shows what the server tells you that "
    "belongs to no channel.",
    "Today: listing channels.\r\n\r\nThe Join button opens the join window; its \"All channels\" page searches the "
    "server's channels.",
    "Today: command prompt.\r\n\r\nClick the text at the top of the main window for a command line, where you can "
    "type commands such as /join.",
    "Today: notification.\r\n\r\nPut a friend's nickname on the notify list (Misc. page of the preferences) and "
    "Kestrin tells you when they come and go.",
    "Today: default channels.\r\n\r\nMark a favourite channel \"Auto-join\" in the join window and Kestrin joins "
    "it each time it starts.",
    "Today: receiving pictures.\r\n\r\nThe Files page of the preferences says what to do with files people send "
    "you.",
    "Today: schemes.\r\n\r\nA scheme is a window's look: pictures, colours, fonts and sounds. Install, make and "
    "edit them on the Schemes page.",
    "Today: advanced file-transfer\r\n\r\nA file type can go to a helper program or a plug-in instead of a folder: "
    "see the Files page.",
    "Today: the readme file.\r\n\r\nThe readme that came with Kestrin answers many first questions.",
    "Today: highlighting words.\r\n\r\nWords listed on the Colours page are shown in their own colour whenever "
    "someone says them.",
    "Today: nickname completion.\r\n\r\nType the start of a nickname and press Tab to complete it.",
    "Today: sounds.\r\n\r\nThe Sounds page chooses a sound for each event, or none.",
    "Today: help facilities.\r\n\r\nThe \"Help and Advice\" bar on most pages explains them in full.",
    "You've now seen all the tips.\r\n\r\nThe next start shows the first one again; tick the box below to see no "
    "more.",
};

}  // namespace

BEGIN_MESSAGE_MAP(CTipOfTheDayDlg, CDialog)
    ON_BN_CLICKED(CTipOfTheDayDlg::kOk, OnOkButton)
    ON_WM_CLOSE()
END_MESSAGE_MAP()

CTipOfTheDayDlg::CTipOfTheDayDlg(CWnd* parent) : CDialog(kTemplate, parent) {}

// Tip numbers start at 1 and the table at 0, so tip 20 is kTipTexts[19]. A number outside the
// range, such as 0 or 21, gives the first text.
CString CTipOfTheDayDlg::Tip(int n)
{
    return n >= 1 && n <= kTips ? CString(kTipTexts[n - 1]) : CString(kTipTexts[0]);
}

bool CTipOfTheDayDlg::ShowNext(CWnd* parent)
{
    CWinApp* app = AfxGetApp();
    // A missing entry reads as 1, so a new user gets the first tip. Only 0 turns the dialog off
    // here; other odd values go through and are put right in OnInitDialog.
    if (!app || app->GetProfileInt(kSection, kEntry, 1) == 0)
        return false;
    CTipOfTheDayDlg dialog(parent);
    dialog.DoModal();
    return true;
}

BOOL CTipOfTheDayDlg::OnInitDialog()
{
    CWinApp* app = AfxGetApp();
    int n = app ? app->GetProfileInt(kSection, kEntry, 1) : 1;
    // An edited or damaged value must not pick a tip past the table.
    if (n < 1 || n > kTips)
        n = 1;
    // The text must be in m_text before the base class runs, since that is when the exchange
    // copies it into the edit.
    m_text = Tip(n);
    // The next number is stored as soon as the tip opens, however the dialog ends: 7 stores 8, and
    // 20 wraps to 1. It never stores 0, which would mean that tips are off.
    if (app)
        app->WriteProfileInt(kSection, kEntry, n + 1 > kTips ? 1 : n + 1);
    CDialog::OnInitDialog();
    GotoDlgCtrl(GetDlgItem(kOk));
    // FALSE tells the dialog manager to leave the focus on the OK button; TRUE would move it to
    // the first control with a tab stop, the check box.
    return FALSE;
}

void CTipOfTheDayDlg::DoDataExchange(CDataExchange* dx)
{
    DDX_Text(dx, kText, m_text);
    DDX_Check(dx, kNoMore, m_noMore);
}

// kOk is not IDOK, so the button needs its own handler. It posts WM_CLOSE rather than ending the
// dialog itself, which would skip the saving of the check box in OnClose.
void CTipOfTheDayDlg::OnOkButton()
{
    PostMessage(WM_CLOSE);
}

void CTipOfTheDayDlg::OnClose()
{
    // m_noMore still holds its starting value until the controls are read, so this has to precede
    // the test.
    UpdateData(TRUE);
    if (m_noMore)
        if (CWinApp* app = AfxGetApp())
            app->WriteProfileInt(kSection, kEntry, 0);
    EndDialog(IDOK);
}
