/*
 * Lets the user walk down a three-level tree held by g_majorChannels, one list per level. A choice
 * in one list clears and refills the lists after it, and Selected turns the three current rows
 * back into a channel name for the buttons. Rows are added in index order, so a row number is also
 * the index passed to the getters. The global is tested for null at each use, and when it is
 * missing or carries an error a message replaces the lists.
 */
#include "dialogs/JoinMajor.h"

#include "base/Resource.h"
#include "dialogs/JoinWindow.h"
#include "dialogs/MajorChannels.h"
#include "ui/Button.h"
#include "ui/DataExchange.h"
#include "ui/DialogTemplate.h"
#include "ui/Static.h"

namespace {

constexpr UINT kTemplate = 232;
constexpr int kHelp = 1002;
// There is no LBS_SORT, which would break the match between row numbers and data indexes. With
// LBS_OWNERDRAWVARIABLE each row may have its own height, and LBS_NOINTEGRALHEIGHT keeps the box
// at the template's size instead of shrinking it to whole rows.
constexpr DWORD kIconListStyle =
    WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_OWNERDRAWVARIABLE | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT;

// The problem text lies over the area of the lists, starting at the same 8, 14 as the first one,
// so OnInitDialog shows either it or them. SS_NOPREFIX keeps an ampersand in an error text from
// turning into an underline.
const DialogItemTemplate kItems[] = {
    {"STATIC", 0xFFFF, 8, 4, 80, 9, "Category", SS_LEFT},
    {"LISTBOX", CJoinMajor::kCategories, 8, 14, 80, 164, "", kIconListStyle},
    {"STATIC", 0xFFFF, 94, 4, 80, 9, "Subcategory", SS_LEFT},
    {"LISTBOX", CJoinMajor::kSubcategories, 94, 14, 80, 164, "", kIconListStyle},
    {"STATIC", 0xFFFF, 180, 4, 156, 9, "Channels", SS_LEFT},
    {"LISTBOX", CJoinMajor::kChannels, 180, 14, 156, 164, "", kIconListStyle},
    {"STATIC", CJoinMajor::kProblem, 8, 14, 328, 60, "", SS_LEFT | SS_NOPREFIX},
    {"BUTTON", CJoinMajor::kAdd, 8, 184, 80, 14, "Add to favourites", WS_TABSTOP | WS_DISABLED},
    {"BUTTON", CJoinMajor::kWho, 94, 184, 60, 14, "Who's there?", WS_TABSTOP | WS_DISABLED},
    {"BUTTON", CJoinMajor::kJoin, 180, 184, 90, 14, "Join selected channel", WS_TABSTOP | WS_DISABLED},
    {"BUTTON", kHelp, 322, 186, 14, 13, "IDD_PAGE_JOIN_MAJOR", WS_TABSTOP | BS_OWNERDRAW},
};

const DialogTemplate kDialog{WS_CHILD | WS_CAPTION, 0, 0, 0, 344, 204, "Help channels", "MS Sans Serif", 8, kItems};

const ResourceEntry kResources[] = {DialogResource(kTemplate, kDialog)};
const ResourceRegistration kRegistration(kResources);

}  // namespace

BEGIN_MESSAGE_MAP(CJoinMajor, CPropertyPage)
    ON_LBN_SELCHANGE(CJoinMajor::kCategories, OnCategory)
    ON_LBN_SELCHANGE(CJoinMajor::kSubcategories, OnSubcategory)
    ON_LBN_SELCHANGE(CJoinMajor::kChannels, OnChannel)
    ON_BN_CLICKED(CJoinMajor::kAdd, OnAdd)
    ON_BN_CLICKED(CJoinMajor::kWho, OnWho)
    ON_BN_CLICKED(CJoinMajor::kJoin, OnJoin)
END_MESSAGE_MAP()

CJoinMajor::CJoinMajor() : CPropertyPage(kTemplate) {}

void CJoinMajor::DoDataExchange(CDataExchange* dx)
{
    DDX_Control(dx, kHelp, m_help);
    DDX_Control(dx, kCategories, m_categories);
    DDX_Control(dx, kSubcategories, m_subcategories);
    DDX_Control(dx, kChannels, m_channels);
}

BOOL CJoinMajor::OnInitDialog()
{
    // Comes first because the base call attaches the list members to their controls through
    // DoDataExchange, and the code below uses them.
    CPropertyPage::OnInitDialog();
    const CMajorChannels* major = g_majorChannels;
    // A file that could not be read (or is not there) is said here, where its channels would be.
    const CString problem = !major ? CString("The channel categories have not been loaded.")
                          : major->GetError().IsEmpty() ? CString()
                                                        : "The list of help channels could not be read, so none can "
                                                          "be shown here.\n\n" + major->GetError();
    // An empty problem means the data is usable: the text is hidden and the lists are shown. Any
    // other value reverses both.
    GetDlgItem(kProblem)->SetWindowText(problem);
    GetDlgItem(kProblem)->ShowWindow(problem.IsEmpty() ? SW_HIDE : SW_SHOW);
    for (CWnd* list : {static_cast<CWnd*>(&m_categories), static_cast<CWnd*>(&m_subcategories),
                       static_cast<CWnd*>(&m_channels)})
        list->ShowWindow(problem.IsEmpty() ? SW_SHOW : SW_HIDE);
    m_categories.SetOption(0);
    m_subcategories.SetOption(0);
    m_channels.SetOption(1);
    if (major) {
        // Only categories are filled at the start; the other two lists stay empty until a choice
        // is made.
        for (int c = 0; c < major->GetCategoryCount(); ++c)
            m_categories.AddItem(&major->GetCategoryIcon(c), major->GetCategoryName(c), CString());
    }
    UpdateButtons();
    return TRUE;
}

// Clears both later lists, since the channels shown belong to a subcategory of the previous
// category. That leaves no channel selected, so UpdateButtons disables the buttons.
void CJoinMajor::OnCategory()
{
    m_subcategories.RemoveAll();
    m_channels.RemoveAll();
    const int category = m_categories.GetCurSel();
    // Without data or a selected category the cleared lists simply stay empty.
    if (const CMajorChannels* major = g_majorChannels; major && category >= 0) {
        for (int s = 0; s < major->GetSubcategoryCount(category); ++s)
            m_subcategories.AddItem(&major->GetSubcategoryIcon(category, s),
                                    major->GetSubcategoryName(category, s), CString());
    }
    UpdateButtons();
}

// Needs the rows of both earlier lists, because a subcategory index has meaning only within its
// category: category 2 with subcategory 0 lists the channels of the first subcategory of the third
// category.
void CJoinMajor::OnSubcategory()
{
    m_channels.RemoveAll();
    const int category = m_categories.GetCurSel();
    const int subcategory = m_subcategories.GetCurSel();
    if (const CMajorChannels* major = g_majorChannels; major && category >= 0 && subcategory >= 0) {
        for (int c = 0; c < major->GetChannelCount(category, subcategory); ++c)
            m_channels.AddItem(&major->GetChannelIcon(category, subcategory, c),
                               major->GetChannelName(category, subcategory, c),
                               major->GetChannelDescription(category, subcategory, c));
    }
    UpdateButtons();
}

void CJoinMajor::OnChannel()
{
    UpdateButtons();
}

// Reads the name from the data by the three row numbers, not from the text of the list row. A
// missing choice at any level gives an empty name.
CString CJoinMajor::Selected()
{
    const CMajorChannels* major = g_majorChannels;
    const int category = m_categories.GetCurSel();
    const int subcategory = m_subcategories.GetCurSel();
    const int channel = m_channels.GetCurSel();
    if (!major || category < 0 || subcategory < 0 || channel < 0)
        return CString();
    return major->GetChannelName(category, subcategory, channel);
}

void CJoinMajor::UpdateButtons()
{
    // Tests the name rather than the row, so the buttons are enabled under the same condition that
    // OnAdd and OnJoin check.
    const BOOL selected = !Selected().IsEmpty();
    for (int id : {kAdd, kWho, kJoin})
        GetDlgItem(id)->EnableWindow(selected);
}

void CJoinMajor::OnAdd()
{
    if (const CString channel = Selected(); !channel.IsEmpty())
        CJoinWindow::AddToFavourites(*this, channel);
}

void CJoinMajor::OnWho()
{
    // The name goes on even when empty; the button is disabled in that case.
    CJoinWindow::AskWho(Selected());
}

void CJoinMajor::OnJoin()
{
    if (const CString channel = Selected(); !channel.IsEmpty())
        CJoinWindow::Join(channel);
}
