/*
 * Edits the sixteen message colours, the highlight words and colour stripping directly in
 * g_state.userPrefs. OnInitDialog fills the lists and raises m_filled, then loads the page; from
 * then on a change runs OnChange, whose UpdateData(TRUE) stores the whole page through
 * DoDataExchange. Drawing a swatch stores too, so painting and saving are tied together here. A
 * list's row number is the colour number, and kLists pairs the lists with the entries of m_Colour.
 */
#include "dialogs/PrefsColour.h"

#include "base/Resource.h"
#include "core/GlobalState.h"
#include "core/UserPrefs.h"
#include "gfx/DC.h"
#include "ui/Button.h"
#include "ui/DataExchange.h"
#include "ui/DialogTemplate.h"
#include "ui/Edit.h"
#include "ui/Static.h"

namespace {

constexpr int kHelp = 1002;
constexpr DWORD kList = WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED;

using P = CPrefsColour;
const DialogItemTemplate kItems[] = {
    {"STATIC", 0xFFFF, 8, 8, 60, 9, "Normal text", SS_LEFT},
    {"COMBOBOX", 1032, 72, 6, 48, 120, "", kList},
    {"STATIC", 0xFFFF, 8, 24, 60, 9, "Notices", SS_LEFT},
    {"COMBOBOX", 1033, 72, 22, 48, 120, "", kList},
    {"STATIC", 0xFFFF, 8, 40, 60, 9, "Joins", SS_LEFT},
    {"COMBOBOX", 1034, 72, 38, 48, 120, "", kList},
    {"STATIC", 0xFFFF, 8, 56, 60, 9, "Parts", SS_LEFT},
    {"COMBOBOX", 1035, 72, 54, 48, 120, "", kList},
    {"STATIC", 0xFFFF, 8, 72, 60, 9, "Quits/kicks", SS_LEFT},
    {"COMBOBOX", 1036, 72, 70, 48, 120, "", kList},
    {"STATIC", 0xFFFF, 8, 88, 60, 9, "Nicknames...", SS_LEFT},
    {"COMBOBOX", 1039, 72, 86, 48, 120, "", kList},
    {"STATIC", 0xFFFF, 8, 104, 60, 9, "...changes", SS_LEFT},
    {"COMBOBOX", 1040, 72, 102, 48, 120, "", kList},
    {"STATIC", 0xFFFF, 8, 120, 60, 9, "Topics", SS_LEFT},
    {"COMBOBOX", 1041, 72, 118, 48, 120, "", kList},
    {"STATIC", 0xFFFF, 140, 8, 60, 9, "Modes", SS_LEFT},
    {"COMBOBOX", 1042, 204, 6, 48, 120, "", kList},
    {"STATIC", 0xFFFF, 140, 24, 60, 9, "Split info", SS_LEFT},
    {"COMBOBOX", 1043, 204, 22, 48, 120, "", kList},
    {"STATIC", 0xFFFF, 140, 40, 60, 9, "Web links", SS_LEFT},
    {"COMBOBOX", 1044, 204, 38, 48, 120, "", kList},
    {"STATIC", 0xFFFF, 140, 56, 60, 9, "Your words", SS_LEFT},
    {"COMBOBOX", 1045, 204, 54, 48, 120, "", kList},
    {"STATIC", 0xFFFF, 140, 72, 60, 9, "Other", SS_LEFT},
    {"COMBOBOX", 1046, 204, 70, 48, 120, "", kList},
    {"BUTTON", 0xFFFF, 136, 88, 124, 46, "System information text", BS_GROUPBOX},
    {"STATIC", 0xFFFF, 142, 102, 56, 9, "Normal", SS_LEFT},
    {"COMBOBOX", 1047, 204, 100, 48, 120, "", kList},
    {"STATIC", 0xFFFF, 142, 118, 56, 9, "Error", SS_LEFT},
    {"COMBOBOX", 1048, 204, 116, 48, 120, "", kList},
    {"STATIC", 0xFFFF, 8, 142, 240, 9, "Highlight (list of words separated by commas)", SS_LEFT},
    {"EDIT", P::kHighlight, 8, 152, 240, 12, "", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL},
    {"COMBOBOX", 1037, 254, 152, 48, 120, "", kList},
    {"BUTTON", P::kStripColours, 8, 170, 200, 10, "Strip colours from received text", WS_TABSTOP | BS_AUTOCHECKBOX},
    {"BUTTON", kHelp, 322, 186, 14, 13, "IDD_PAGE_PREFS_COLOURS", WS_TABSTOP | BS_OWNERDRAW},
};

const DialogTemplate kDialog{WS_CHILD | WS_CAPTION, 0, 0, 0, 344, 204, "Colours", "MS Sans Serif", 8, kItems};

const ResourceEntry kResources[] = {DialogResource(CPrefsColour::kTemplate, kDialog)};
const ResourceRegistration kRegistration(kResources);

// Indexed by colour number, so the order is fixed: 0 is white, 1 black, 4 the red (252, 0, 0).
// Stored choices are these indexes, and moving an entry would recolour them.
constexpr COLORREF kSwatches[16] = {
    RGB(255, 255, 255), RGB(0, 0, 0),     RGB(0, 0, 127),     RGB(0, 147, 0),
    RGB(252, 0, 0),     RGB(127, 0, 0),   RGB(156, 0, 156),   RGB(252, 127, 0),
    RGB(252, 252, 0),   RGB(0, 252, 0),   RGB(0, 147, 147),   RGB(0, 252, 252),
    RGB(0, 0, 252),     RGB(252, 0, 252), RGB(127, 127, 127), RGB(210, 210, 210),
};

}  // namespace

// The range must span all of kLists, including 1037, the colour list beside the highlight words.
// One handler will do, since a change stores the whole page.
BEGIN_MESSAGE_MAP(CPrefsColour, CPropertyPage)
    ON_WM_DRAWITEM()
    ON_EN_CHANGE(CPrefsColour::kHighlight, OnChange)
    ON_CONTROL_RANGE(CBN_SELCHANGE, 1032, 1048, OnChooseColour)
    ON_BN_CLICKED(CPrefsColour::kStripColours, OnChange)
END_MESSAGE_MAP()

CPrefsColour::CPrefsColour() : CPropertyPage(kTemplate) {}

// A number outside 0 to 15 gives white: Swatch(16) and Swatch(-1) both return kSwatches[0].
COLORREF CPrefsColour::Swatch(int n)
{
    return n >= 0 && n < 16 ? kSwatches[n] : kSwatches[0];
}

void CPrefsColour::DoDataExchange(CDataExchange* dx)
{
    DDX_Control(dx, kHelp, m_help);
    for (int i = 0; i < 16; ++i)
        DDX_Control(dx, kLists[i], m_lists[i]);
    // The base class's OnInitDialog exchanges data before the lists have rows; m_filled limits
    // that first pass to attaching the controls.
    CUserPrefs* prefs = g_state.userPrefs;
    if (!prefs || !m_filled)
        return;
    for (int i = 0; i < 16; ++i) {
        // A list with no choice (while it is filled) keeps the colour.
        int choice = prefs->m_Colour[i];
        // When loading, this selects row m_Colour[i]; when storing, it reads the row back, -1 for
        // none. kLists is not in id order: i = 5 is list 1039 and i = 15 is list 1037.
        DDX_CBIndex(dx, kLists[i], choice);
        if (choice >= 0 && choice < 16)
            prefs->m_Colour[i] = choice;
    }
    DDX_Text(dx, kHighlight, prefs->m_Highlight);
    DDX_Check(dx, kStripColours, prefs->m_StripColours);
}

BOOL CPrefsColour::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    // Sixteen blank entries are enough: only the row number counts, and OnDrawItem paints from it.
    for (CComboBox& list : m_lists)
        for (int n = 0; n < 16; ++n)
            list.AddString("");
    // Must be set before UpdateData, or DoDataExchange would return early and the page would show
    // no settings.
    m_filled = true;
    UpdateData(FALSE);
    return TRUE;
}

void CPrefsColour::OnChange()
{
    if (m_filled)
        UpdateData(TRUE);
}

void CPrefsColour::OnChooseColour(UINT)
{
    OnChange();
}

void CPrefsColour::OnDrawItem(int id, LPDRAWITEMSTRUCT item)
{
    if (item->CtlType != ODT_COMBOBOX) {
        CPropertyPage::OnDrawItem(id, item);
        return;
    }
    // A choice is stored as soon as its swatch is drawn, so closing the window at once keeps it.
    OnChange();
    // itemID is -1 when a list without a choice is drawn, so there is no swatch to paint.
    if (int(item->itemID) < 0)
        return;
    CDC* dc = CDC::FromHandle(item->hDC);
    RECT area = item->rcItem;
    dc->FillSolidRect(&area, Swatch(int(item->itemID)));
    // Marks the selected row with a white frame three pixels wide: each pass draws one outline and
    // shrinks the rectangle by a pixel a side, so 40 by 12 becomes 38 by 10, then 36 by 8.
    if (item->itemState & ODS_SELECTED)
        for (int edge = 0; edge < 3; ++edge) {
            dc->Draw3dRect(&area, RGB(255, 255, 255), RGB(255, 255, 255));
            area = RECT{area.left + 1, area.top + 1, area.right - 1, area.bottom - 1};
        }
}
