/*
 * Edits a scheme's text margins, font and 16-entry colour map in the copy held by the window. Fill
 * loads the controls from that copy; the handlers write user changes back and end in Changed,
 * which schedules an apply. The font handlers all pass through ApplyFont, which takes face and
 * size from its caller and the other settings from the controls. m_filling is set while code
 * writes to the controls, so that the notifications this causes are not taken for user edits. The
 * swatches are painted and hit-tested through the one SwatchRect.
 */
#include "schemes/SchemePageText.h"

#include "base/Resource.h"
#include "core/FontLists.h"
#include "dialogs/ColourChooseDialog.h"
#include "gfx/DC.h"
#include "gfx/SysColors.h"
#include "schemes/Scheme.h"
#include "schemes/SchemeFont.h"
#include "schemes/SchemePaintBox.h"
#include "schemes/SchemePlacementBoxes.h"
#include "schemes/SchemesWindow.h"
#include "ui/Button.h"
#include "ui/ComboBox.h"
#include "ui/ControlMessageMap.h"
#include "ui/DialogTemplate.h"
#include "ui/Edit.h"
#include "ui/Static.h"

#include <cstdlib>

namespace {

constexpr UINT kTemplate = 211;
// Each corner owns six consecutive edit ids, three for X and then three for Y: 1250 to 1255 for
// the top left, 1256 to 1261 for the bottom right.
constexpr int kTopLeft = 1250;
constexpr int kBottomRight = 1256;
// CheckRadioButton takes a range of ids, so these two must stay next to each other.
constexpr int kStandard = 1262;
constexpr int kReplace = 1263;
constexpr int kFace = 1266;
constexpr int kAlternate = 1267;
constexpr int kAntiAlias = 1268;
constexpr int kSwatches = 1270;
constexpr int kSize = 1312;
// The font stores its alternate as an index into this order, and the combo box is unsorted, so
// moving a name would change what a stored index means.
constexpr const char* kAlternates[] = {"Times New Roman", "Arial", "Courier New"};

// One label and three edits with consecutive ids, under the Pixels, Width and Height headings.
// PLACEMENT_ROW("Top left Y", 40, 1253) gives edits 1253, 1254 and 1255 at x 86, 120 and 154. The
// label sits 2 units lower to line up with the text in the boxes.
#define PLACEMENT_ROW(label, y, first)                                                                          \
    {"STATIC", 0xFFFF, 14, y + 2, 70, 9, label, SS_LEFT},                                                        \
        {"EDIT", first, 86, y, 30, 12, "", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL},                             \
        {"EDIT", first + 1, 120, y, 30, 12, "", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL},                        \
        {"EDIT", first + 2, 154, y, 30, 12, "", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL}

// The swatch area, 1270, needs SS_NOTIFY, because a static control without it lets mouse clicks
// pass through to the dialog.
const DialogItemTemplate kItems[] = {
    {"BUTTON", 0xFFFF, 8, 4, 184, 88, "Position of text-box", BS_GROUPBOX},
    {"STATIC", 0xFFFF, 86, 14, 30, 9, "Pixels", SS_LEFT},
    {"STATIC", 0xFFFF, 120, 14, 30, 9, "Width", SS_LEFT},
    {"STATIC", 0xFFFF, 154, 14, 30, 9, "Height", SS_LEFT},
    PLACEMENT_ROW("Top left X", 24, 1250),
    PLACEMENT_ROW("Top left Y", 40, 1253),
    PLACEMENT_ROW("Bottom right X", 56, 1256),
    PLACEMENT_ROW("Bottom right Y", 72, 1259),
    {"BUTTON", 0xFFFF, 8, 96, 184, 126, "Font", BS_GROUPBOX},
    {"COMBOBOX", 1266, 14, 108, 124, 120, "", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL},
    {"COMBOBOX", 1312, 142, 108, 44, 120, "", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL},
    {"STATIC", 0xFFFF, 14, 128, 172, 9, "If that font doesn't exist, use instead:", SS_LEFT},
    {"COMBOBOX", 1267, 14, 140, 124, 80, "", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST},
    {"BUTTON", 1268, 14, 160, 172, 10, "Antialias (smooth)", BS_AUTOCHECKBOX | WS_TABSTOP},
    {"BUTTON", 0xFFFF, 198, 4, 122, 218, "Colour map", BS_GROUPBOX},
    {"BUTTON", 1262, 204, 16, 110, 10, "Standard colours", BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP},
    {"BUTTON", 1263, 204, 28, 110, 10, "Replace with:", BS_AUTORADIOBUTTON},
    {"STATIC", 0xFFFF, 204, 42, 50, 9, "Original", SS_LEFT},
    {"STATIC", 0xFFFF, 258, 42, 58, 18, "New (click to edit)", SS_LEFT},
    {"STATIC", 1270, 204, 62, 110, 154, "", SS_NOTIFY},
};

const DialogTemplate kDialog{WS_CHILD | WS_CAPTION, 0, 0, 0, 328, 228, "Text", "MS Sans Serif", 8, kItems};

const ResourceEntry kResources[] = {DialogResource(kTemplate, kDialog)};
const ResourceRegistration kRegistration(kResources);

CComboBox& Combo(CDialog& page, int id)
{
    return *static_cast<CComboBox*>(page.GetDlgItem(id));
}

// A default-constructed map holds the standard colours, so no separate flag records which radio
// button applies.
bool StandardMap(const CSchemeColourMap& map)
{
    return map == CSchemeColourMap();
}

}  // namespace

BEGIN_MESSAGE_MAP(CSchemePageText, CPropertyPage)
    ON_CONTROL_RANGE(EN_CHANGE, 1250, 1261, OnPlacementChange)
    ON_CBN_SELCHANGE(kFace, OnFaceChosen)
    ON_CBN_EDITCHANGE(kFace, OnFontChange)
    ON_CBN_SELCHANGE(kSize, OnSizeChosen)
    ON_CBN_EDITCHANGE(kSize, OnFontChange)
    ON_CBN_SELCHANGE(kAlternate, OnFontChange)
    ON_BN_CLICKED(kAntiAlias, OnFontChange)
    ON_BN_CLICKED(kStandard, OnStandardColours)
    ON_BN_CLICKED(kReplace, OnReplaceColours)
END_MESSAGE_MAP()

CSchemePageText::CSchemePageText() : CPropertyPage(kTemplate) {}

BOOL CSchemePageText::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    SchemePaintBox::Attach(
        this, kSwatches, [this](CDC& dc, const RECT& client) { PaintSwatches(dc, client); },
        [this](POINT at) { SwatchClicked(at); });
    // The names must be in the list before Fill runs, since it selects one of them by index.
    for (const char* name : kAlternates)
        Combo(*this, kAlternate).AddString(name);
    Fill();
    return TRUE;
}

// Does nothing without a scheme. Otherwise it runs with m_filling set throughout: writing the
// first placement box sends EN_CHANGE, and OnPlacementChange would then read all twelve boxes back
// into the margins while most were still unfilled.
void CSchemePageText::Fill()
{
    CSchemesWindow* window = CSchemesWindow::Of(this);
    CScheme* scheme = window ? window->GetScheme() : nullptr;
    if (!scheme)
        return;
    m_filling = true;
    const CSchemeFont& font = scheme->GetTextFont();
    FillFontNames(Combo(*this, kFace));
    FillFontSizes(font.GetFace(), Combo(*this, kSize));
    SetDlgItemText(kFace, font.GetFace());
    CString size;
    size.Format("%i", font.GetSize());
    SetDlgItemText(kSize, size);
    CheckDlgButton(kAntiAlias, font.GetAntiAlias() ? BST_CHECKED : BST_UNCHECKED);
    Combo(*this, kAlternate).SetCurSel(font.GetAlternate());
    ShowPlacement(*this, kTopLeft, scheme->GetMargins().GetTopLeft());
    ShowPlacement(*this, kBottomRight, scheme->GetMargins().GetBottomRight());
    CheckRadioButton(kStandard, kReplace, StandardMap(scheme->GetColourMap()) ? kStandard : kReplace);
    m_filling = false;
}

void CSchemePageText::Changed()
{
    if (CSchemesWindow* window = CSchemesWindow::Of(this))
        window->ScheduleApply();
}

// Both corners are read again whichever box changed, so the id is not needed.
void CSchemePageText::OnPlacementChange(UINT)
{
    CSchemesWindow* window = CSchemesWindow::Of(this);
    if (m_filling || !window || !window->GetScheme())
        return;
    CSchemeMargins& margins = window->GetScheme()->GetMargins();
    margins.GetTopLeft() = ReadPlacement(*this, kTopLeft);
    margins.GetBottomRight() = ReadPlacement(*this, kBottomRight);
    Changed();
}

void CSchemePageText::OnFaceChosen()
{
    if (m_filling)
        return;
    // At the choice the edit still shows the face before it.
    CComboBox& faces = Combo(*this, kFace);
    CString face;
    if (faces.GetCurSel() >= 0)
        faces.GetLBText(faces.GetCurSel(), face);
    // The sizes on offer depend on the face, so the list is rebuilt. The size text is saved first
    // and put back afterwards, which keeps the user's size even if the new list lacks it.
    CString size;
    GetDlgItemText(kSize, size);
    m_filling = true;
    FillFontSizes(face, Combo(*this, kSize));
    SetDlgItemText(kSize, size);
    m_filling = false;
    ApplyFont(face, size);
}

// As with the face, CBN_SELCHANGE arrives before the edit field is updated, so the size comes from
// the list line. With no line selected the text is empty and ApplyFont changes nothing.
void CSchemePageText::OnSizeChosen()
{
    if (m_filling)
        return;
    CComboBox& sizes = Combo(*this, kSize);
    CString face, size;
    GetDlgItemText(kFace, face);
    if (sizes.GetCurSel() >= 0)
        sizes.GetLBText(sizes.GetCurSel(), size);
    ApplyFont(face, size);
}

// Serves typing in either box, the alternate list and the antialias box. CBN_EDITCHANGE comes
// after the edit field has changed, so its text can be used directly.
void CSchemePageText::OnFontChange()
{
    if (m_filling)
        return;
    CString face, size;
    GetDlgItemText(kFace, face);
    GetDlgItemText(kSize, size);
    ApplyFont(face, size);
}

void CSchemePageText::ApplyFont(const CString& face, const CString& sizeText)
{
    CSchemesWindow* window = CSchemesWindow::Of(this);
    if (!window || !window->GetScheme())
        return;
    // atoi reads leading digits, so "12pt" gives 12, while an empty box gives 0 and leaves the
    // font alone. Results below 4, negative ones included, are raised to 4. Typing "12" therefore
    // applies 4 after the first key and 12 after the second, without the box being rewritten.
    int size = std::atoi(sizeText.c_str());
    // Not a number: nothing changes.
    if (size == 0)
        return;
    if (size < 4)
        size = 4;
    // GetCurSel gives -1 when nothing is selected; index 1, Arial, is used then.
    const int alternate = Combo(*this, kAlternate).GetCurSel();
    // The font keeps at most 32 characters of the face, the size of its field in the file.
    window->GetScheme()->GetTextFont().Set(face, size, IsDlgButtonChecked(kAntiAlias) ? TRUE : FALSE,
                                           alternate < 0 ? 1 : alternate);
    Changed();
}

void CSchemePageText::OnStandardColours()
{
    CSchemesWindow* window = CSchemesWindow::Of(this);
    if (m_filling || !window || !window->GetScheme())
        return;
    CScheme& scheme = *window->GetScheme();
    // This discards every replaced colour. Entry 0 doubles as the background colour, so the
    // background has to be set along with the map.
    scheme.GetColourMap() = CSchemeColourMap();
    scheme.SetBackgroundColour(scheme.GetColourMap().GetColour(0));
    // The swatches show the map that is in force, and the windows get it at the next apply.
    RepaintSwatches();
    Changed();
}

// The radio button moves by itself. If no colour is changed afterwards, the map still equals the
// standard one and the next Fill selects Standard colours again.
void CSchemePageText::OnReplaceColours()
{
    // The map changes only when a colour is chosen.
}

// Gives the cell for one of 16 rows, in the left column for the original colour or the right for
// the edited one, in client pixels of the swatch area.
RECT CSchemePageText::SwatchRect(int index, bool edited) const
{
    RECT client{};
    if (CWnd* area = GetDlgItem(kSwatches))
        area->GetClientRect(&client);
    // The two columns stand apart by the page's usual space between controls.
    RECT space{0, 0, 4, 0};
    MapDialogRect(&space);
    // With a width of 201 and a gap of 8, each column is 193 / 2 = 96 wide and the odd pixel
    // widens the gap.
    const int column = (client.right - client.left - space.right) / 2;
    const int height = client.bottom - client.top;
    // Multiplying before dividing spreads the remainder over the rows and makes each bottom equal
    // the next top. At height 100, row 2 runs from 12 to 18 and row 3 from 18 to 25.
    const int top = client.top + height * index / 16;
    const int bottom = client.top + height * (index + 1) / 16;
    return edited ? RECT{client.right - column, top, client.right, bottom} : RECT{client.left, top, client.left + column, bottom};
}

void CSchemePageText::PaintSwatches(CDC& dc, const RECT& client) const
{
    dc.FillSolidRect(&client, ::GetSysColor(COLOR_BTNFACE));
    CSchemesWindow* window = CSchemesWindow::Of(this);
    CScheme* scheme = window ? window->GetScheme() : nullptr;
    const CSchemeColourMap standard;
    for (int i = 0; i < 16; ++i) {
        const RECT left = SwatchRect(i, false);
        const RECT right = SwatchRect(i, true);
        dc.FillSolidRect(&left, standard.GetColour(i));
        // Without a scheme the right column repeats the standard colours.
        dc.FillSolidRect(&right, scheme ? scheme->GetColourMap().GetColour(i) : standard.GetColour(i));
    }
}

void CSchemePageText::RepaintSwatches()
{
    if (CWnd* area = GetDlgItem(kSwatches))
        area->Invalidate();
}

// Only the right column reacts. A click in the left column or the gap finds no index and is
// dropped, as is one made while the window is already modal.
void CSchemePageText::SwatchClicked(POINT at)
{
    CSchemesWindow* window = CSchemesWindow::Of(this);
    if (!window || !window->GetScheme() || window->IsModal())
        return;
    int index = -1;
    for (int i = 0; i < 16; ++i) {
        const RECT r = SwatchRect(i, true);
        // Right and bottom edges are excluded, so a point on the border between two rows belongs
        // to the lower one only.
        if (at.x >= r.left && at.x < r.right && at.y >= r.top && at.y < r.bottom)
            index = i;
    }
    if (index < 0)
        return;
    window->BeginModal();
    CColourChooseDialog chooser(window->GetScheme()->GetColourMap().GetColour(index), this);
    const bool chosen = chooser.DoModal() == IDOK;
    window->EndModal();
    // The copy may have been replaced while the chooser was open; fetch it again.
    CScheme* scheme = window->GetScheme();
    if (!chosen || !scheme)
        return;
    scheme->GetColourMap().SetColour(index, chooser.GetColor());
    // Keeps the background equal to entry 0, as OnStandardColours does.
    if (index == 0)
        scheme->SetBackgroundColour(chooser.GetColor());
    CheckRadioButton(kStandard, kReplace, kReplace);
    RepaintSwatches();
    Changed();
}
