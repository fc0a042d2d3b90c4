/*
 * Builds the help chooser from a template held in code and carries out the choice on OK.
 * DoDataExchange ties the four radio buttons to m_choice, while OnListSelChange and OnShowMe keep
 * the topic list and the first button in step. OnOK reads the buttons, then either opens a page
 * with OpenUrl or sends a context to the application's WinHelp, and closes the dialog.
 */
#include "windows/HelpTypeDialog.h"

#include "core/ReportBug.h"
#include "core/Utilities.h"
#include "ui/Button.h"
#include "ui/DataExchange.h"
#include "ui/DialogTemplate.h"
#include "ui/ListBox.h"
#include "ui/Static.h"
#include "ui/WinApp.h"
#include "windows/HelpTopics.h"
#include "windows/OpenUrl.h"

namespace {

constexpr UINT kTemplate = 206;
constexpr int kList = 1237;
// The four radio ids must stay consecutive, because CheckRadioButton treats kShowMe to kWebPage as
// one range.
constexpr int kShowMe = 1238;
constexpr int kContents = 1239;
constexpr int kTutorial = 1240;
constexpr int kWebPage = 1241;

// WS_GROUP on "Show Me..." and on OK bounds the radio group. The order of the radio buttons inside
// it gives m_choice its values 0 to 3, which OnOK switches on. The list has no LBS_SORT, so its
// row numbers stay equal to the indexes of kTopics.
const DialogItemTemplate kItems[] = {
    {"BUTTON", kShowMe, 10, 8, 120, 10, "Show Me...", WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON},
    {"LISTBOX", kList, 22, 20, 170, 80, "", WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY},
    {"BUTTON", kContents, 10, 106, 150, 10, "Display help contents", WS_TABSTOP | BS_AUTORADIOBUTTON},
    {"BUTTON", kTutorial, 10, 119, 150, 10, "Show tutorial in browser", WS_TABSTOP | BS_AUTORADIOBUTTON},
    {"BUTTON", kWebPage, 10, 132, 150, 10, "View Kestrin web page", WS_TABSTOP | BS_AUTORADIOBUTTON},
    {"BUTTON", IDOK, 86, 150, 50, 14, "OK", WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON},
    {"BUTTON", IDCANCEL, 142, 150, 50, 14, "Cancel", WS_TABSTOP},
};

const DialogTemplate kDialog{WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 0, 202, 172, "Help", "MS Sans Serif", 8, kItems};

const ResourceEntry kResources[] = {DialogResource(kTemplate, kDialog)};
const ResourceRegistration kRegistration(kResources);

}  // namespace

// The longest topic, "Where the menus and buttons are hidden!", has 39 characters and fills its
// row together with the terminator. A longer one needs a wider array here and in the header.
const char CHelpTypeDialog::kTopics[11][40] = {
    "(Show Me contents)",
    "How to get started",
    "What the abbreviations mean",
    "Where the menus and buttons are hidden!",
    "How to fix my nickname",
    "How to get rid of someone annoying",
    "How to reduce lag",
    "How I can use colours and sounds",
    "How to switch between windows easily",
    "How to send people files",
    "What the menu options do",
};

BEGIN_MESSAGE_MAP(CHelpTypeDialog, CDialog)
    ON_LBN_SELCHANGE(kList, OnListSelChange)
    ON_LBN_DBLCLK(kList, OnOK)
    ON_BN_CLICKED(kShowMe, OnShowMe)
END_MESSAGE_MAP()

CHelpTypeDialog::CHelpTypeDialog(CWnd* parent) : CDialog(kTemplate, parent)
{
}

BOOL CHelpTypeDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    for (const char* topic : kTopics)
        SendDlgItemMessage(kList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(topic));
    return TRUE;
}

void CHelpTypeDialog::DoDataExchange(CDataExchange* dx)
{
    DDX_Radio(dx, kShowMe, m_choice);
}

void CHelpTypeDialog::OnListSelChange()
{
    m_choice = 0;
    // Choosing a topic implies "Show Me...", so its button is checked as well; OnOK reads m_choice
    // back from the buttons.
    CheckRadioButton(kShowMe, kWebPage, kShowMe);
}

void CHelpTypeDialog::OnShowMe()
{
    // Gives OnOK a row to work with when none is selected; an earlier selection stays.
    if (SendDlgItemMessage(kList, LB_GETCURSEL) == LB_ERR)
        SendDlgItemMessage(kList, LB_SETCURSEL, 0);
}

void CHelpTypeDialog::OnOK()
{
    // Brings m_choice up to date before the switch; if the exchange fails, the dialog stays open.
    if (!UpdateData(TRUE))
        return;
    CWinApp* app = AfxGetApp();
    switch (m_choice) {
    case 3:
        if (!OpenUrl(ProductPage()))
            MessageBox("There was a problem opening the web page.\n\nCheck your web browser is set up correctly; you should be able to type a URL into the Run box (from the Windows Start menu) and have it load.",
                       "URL Error", MB_OK | MB_ICONEXCLAMATION);
        break;
    case 2:
        if (!OpenUrl(g_programFolder + "Tutorial\\index.html"))
            MessageBox("There was a problem opening the tutorial.\n\nCheck your web browser is set up correctly; you should be able to type a URL into the Run box (from the Windows Start menu) and have it load.",
                       "URL Error", MB_OK | MB_ICONEXCLAMATION);
        break;
    case 1:
        if (app)
            app->WinHelp(0, HELP_FINDER);
        break;
    case 0: {
        // LB_ERR is negative and is reported instead of being sent. Row 6, for example, asks for
        // context 1006, the page about lag.
        const int index = int(SendDlgItemMessage(kList, LB_GETCURSEL));
        if (index < 0)
            ReportBug("HelpTypeDialog", 144);
        else if (index > 10)
            ReportBug("HelpTypeDialog", 145);
        else if (app)
            app->WinHelp(DWORD_PTR(1000 + index), HELP_CONTEXT);
        break;
    }
    default:
        break;
    }
    // The cases all end here, so the dialog closes even when a page could not be opened.
    EndDialog(IDOK);
}
