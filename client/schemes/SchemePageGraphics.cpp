/*
 * Lets the user edit the drawn items of the scheme open in the editor window. Rebuild turns the
 * draw order into list lines, and ShowSelection shows the controls that suit the selected line and
 * fills them from its item. The edit handlers find the item afresh through the Selected functions,
 * write the control's value into it and call Changed, which asks the window to schedule an apply.
 * m_filling is set while code fills the controls, so that their change messages are not taken for
 * the user's. Adding, deleting and moving alter the draw order, so Rebuild has to follow before
 * m_lines is used again.
 */
#include "schemes/SchemePageGraphics.h"

#include "base/Resource.h"
#include "dialogs/ColourChooseDialog.h"
#include "gfx/DC.h"
#include "gfx/Rect.h"
#include "schemes/OpenSchemeImageDialog.h"
#include "schemes/Scheme.h"
#include "schemes/SchemeCommand.h"
#include "schemes/SchemeEdits.h"
#include "schemes/SchemeFadebox.h"
#include "schemes/SchemeHotspot.h"
#include "schemes/SchemeImage.h"
#include "schemes/SchemePaintBox.h"
#include "schemes/SchemePlacementBoxes.h"
#include "schemes/SchemeSound.h"
#include "schemes/SchemeURL.h"
#include "schemes/SchemesWindow.h"
#include "schemes/SelectSchemeSoundDialog.h"
#include "ui/Button.h"
#include "ui/ComboBox.h"
#include "ui/ControlMessageMap.h"
#include "ui/DialogTemplate.h"
#include "ui/Edit.h"
#include "ui/ListBox.h"
#include "ui/Menu.h"
#include "ui/SliderCtrl.h"
#include "ui/Static.h"
#include "windows/AlphaImage.h"
#include "windows/RgbImage.h"

namespace {

constexpr UINT kTemplate = 213;
using Page = CSchemePageGraphics;

// One corner coordinate: a label and three boxes with the ids first to first + 2. The four rows
// below fill 1271 to 1282 without a gap, and the handlers and loops rely on that, so the row
// starting at 1274 must be followed by one at 1277.
#define PLACEMENT_ROW(labelId, label, y, first)                                                                 \
    {"STATIC", labelId, 112, y + 2, 56, 9, label, SS_LEFT},                                                      \
        {"EDIT", first, 170, y, 28, 12, "", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL},                            \
        {"EDIT", first + 1, 202, y, 28, 12, "", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL},                        \
        {"EDIT", first + 2, 234, y, 28, 12, "", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL}

// The fade box, hot spot and image controls share the same area at the right, for example at 112,
// 94 and 112, 96. This works because ShowSelection hides them all and then shows one group.
const DialogItemTemplate kItems[] = {
    {"STATIC", 0xFFFF, 8, 4, 96, 9, "Graphical items", SS_LEFT},
    {"LISTBOX", Page::ItemList, 8, 14, 96, 176, "",
     WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT},
    {"BUTTON", Page::AddButton, 8, 194, 46, 14, "Add...", WS_TABSTOP},
    {"BUTTON", Page::DeleteButton, 58, 194, 46, 14, "Del", WS_TABSTOP},
    {"BUTTON", Page::UpButton, 8, 210, 46, 14, "Up", WS_TABSTOP},
    {"BUTTON", Page::DownButton, 58, 210, 46, 14, "Down", WS_TABSTOP},
    {"STATIC", 1317, 170, 4, 28, 9, "Pixels", SS_LEFT},
    {"STATIC", 1318, 202, 4, 28, 9, "Width", SS_LEFT},
    {"STATIC", 1319, 234, 4, 28, 9, "Height", SS_LEFT},
    PLACEMENT_ROW(1313, "Top left X", 14, 1271),
    PLACEMENT_ROW(1314, "Top left Y", 30, 1274),
    PLACEMENT_ROW(1315, "Bottom right X", 46, 1277),
    PLACEMENT_ROW(1316, "Bottom right Y", 62, 1280),
    {"STATIC", 1320, 266, 14, 56, 60, "Corners follow the window's size (see the Intro page).",
     SS_LEFT | SS_NOPREFIX},
    {"BUTTON", Page::Restrict, 112, 80, 150, 10, "Restrict to original size", BS_AUTOCHECKBOX | WS_TABSTOP},
    {"STATIC", Page::Preview, 112, 94, 120, 96, "", WS_BORDER},
    {"BUTTON", Page::OpenImage, 238, 94, 56, 14, "Open...", WS_TABSTOP},
    {"STATIC", Page::ColourLabel, 112, 96, 100, 9, "Colour (click to change)", SS_LEFT},
    {"STATIC", Page::ColourSwatch, 112, 108, 60, 24, "", SS_NOTIFY | WS_BORDER},
    {"msctls_trackbar32", Page::Opacity, 112, 140, 180, 16, "", WS_TABSTOP | TBS_HORZ | TBS_NOTICKS},
    {"STATIC", 1296, 112, 158, 60, 9, "Transparent", SS_LEFT},
    {"STATIC", 1297, 262, 158, 30, 9, "Solid", SS_RIGHT},
    {"BUTTON", Page::ActionLabel, 112, 94, 210, 54, "Action on click", BS_GROUPBOX},
    {"BUTTON", Page::UrlAction, 120, 106, 60, 10, "URL", BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP},
    {"BUTTON", Page::CommandAction, 184, 106, 90, 10, "IRC /-command", BS_AUTORADIOBUTTON},
    {"EDIT", Page::ActionText, 120, 122, 194, 12, "", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL | WS_GROUP},
    {"BUTTON", Page::SoundsLabel, 112, 152, 210, 32, "Sounds (click to change)", BS_GROUPBOX},
    {"BUTTON", 1286, 120, 164, 60, 14, "Mouse over...", WS_TABSTOP},
    {"BUTTON", 1287, 186, 164, 60, 14, "Down...", WS_TABSTOP},
    {"BUTTON", 1288, 252, 164, 60, 14, "Up...", WS_TABSTOP},
    // Kept for the layout of text items, which this page does not offer.
    {"STATIC", 1299, 112, 196, 30, 9, "Font:", SS_LEFT},
    {"COMBOBOX", 1300, 144, 194, 60, 60, "", CBS_DROPDOWNLIST},
    {"STATIC", 1301, 208, 196, 40, 9, "Alternate:", SS_LEFT},
    {"COMBOBOX", 1302, 250, 194, 60, 60, "", CBS_DROPDOWNLIST},
    {"BUTTON", 1303, 112, 210, 100, 10, "Anti-aliased (smooth)", BS_AUTOCHECKBOX},
    {"STATIC", 1304, 216, 210, 30, 9, "Text:", SS_LEFT},
};

const DialogTemplate kDialog{WS_CHILD | WS_CAPTION, 0, 0, 0, 328, 228, "Graphics", "MS Sans Serif", 8, kItems};

const ResourceEntry kResources[] = {DialogResource(kTemplate, kDialog)};
const ResourceRegistration kRegistration(kResources);

// Everything that shows only for a selected item of some kind.
constexpr int kItemControls[] = {1271, 1272, 1273, 1274, 1275, 1276, 1277, 1278, 1279, 1280, 1281, 1282,
                                 1313, 1314, 1315, 1316, 1317, 1318, 1319, 1320, Page::Restrict, Page::Preview,
                                 Page::OpenImage, Page::ColourLabel, Page::ColourSwatch, Page::Opacity, 1296, 1297,
                                 Page::ActionLabel, Page::UrlAction, Page::CommandAction, Page::ActionText,
                                 Page::SoundsLabel, 1286, 1287, 1288, 1299, 1300, 1301, 1302, 1303, 1304};
constexpr const char* kStateLines[] = {"  Normal image", "  Mouseover image", "  Mousedown image"};

CListBox& List(const CDialog& page)
{
    return *static_cast<CListBox*>(page.GetDlgItem(Page::ItemList));
}

}  // namespace

BEGIN_MESSAGE_MAP(CSchemePageGraphics, CPropertyPage)
    ON_LBN_SELCHANGE(ItemList, OnSelChange)
    ON_BN_CLICKED(AddButton, OnAdd)
    ON_BN_CLICKED(DeleteButton, OnDelete)
    ON_BN_CLICKED(UpButton, OnUp)
    ON_BN_CLICKED(DownButton, OnDown)
    ON_CONTROL_RANGE(EN_CHANGE, 1271, 1282, OnPlacementChange)
    ON_BN_CLICKED(Restrict, OnRestrict)
    ON_BN_CLICKED(OpenImage, OnOpenImage)
    ON_CONTROL_RANGE(BN_CLICKED, UrlAction, CommandAction, OnActionKind)
    ON_EN_CHANGE(ActionText, OnActionText)
    ON_CONTROL_RANGE(BN_CLICKED, 1286, 1288, OnSound)
    ON_WM_HSCROLL()
END_MESSAGE_MAP()

CSchemePageGraphics::CSchemePageGraphics() : CPropertyPage(kTemplate) {}

BOOL CSchemePageGraphics::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    // The paint functions look up the selection each time they are called, so a change needs only
    // Invalidate on the box. The swatch also reports clicks, which is how ColourClicked is
    // reached.
    SchemePaintBox::Attach(this, Preview, [this](CDC& dc, const RECT& client) { PaintPreview(dc, client); });
    SchemePaintBox::Attach(
        this, ColourSwatch, [this](CDC& dc, const RECT& client) { PaintSwatch(dc, client); },
        [this](POINT) { ColourClicked(); });
    // The range has to be set before ShowSelection places the slider: a trackbar starts with 0 to
    // 100 and would cut an opacity of 200 to 100.
    static_cast<CSliderCtrl*>(GetDlgItem(Opacity))->SetRange(0, 256);
    Rebuild(-1);
    return TRUE;
}

CScheme* CSchemePageGraphics::Scheme() const
{
    // Fetched anew rather than stored, because the manager's ApplyEdit takes the edited scheme
    // over and hands out another copy. Null means that the page has no scheme window, and callers
    // then do nothing.
    CSchemesWindow* window = CSchemesWindow::Of(this);
    return window ? window->GetScheme() : nullptr;
}

void CSchemePageGraphics::Changed()
{
    if (CSchemesWindow* window = CSchemesWindow::Of(this))
        window->ScheduleApply();
}

void CSchemePageGraphics::Rebuild(int selectPosition)
{
    m_lines.clear();
    CListBox& list = List(*this);
    list.ResetContent();
    int select = -1;
    if (CScheme* scheme = Scheme()) {
        const CSchemeDrawOrder& order = scheme->GetDrawOrder();
        for (int position = 0; position < order.GetCount(); ++position) {
            const CSchemeDrawable* item = order.GetItem(position);
            if (position == selectPosition)
                select = int(m_lines.size());
            if (dynamic_cast<const CSchemeHotspot*>(item)) {
                // m_lines and the list box are filled in step, since a row number is used as an
                // index into m_lines. The list box must therefore stay unsorted.
                m_lines.push_back({position, -1});
                list.AddString("Hotspot:");
                for (int state = 0; state < 3; ++state) {
                    m_lines.push_back({position, state});
                    list.AddString(kStateLines[state]);
                }
            } else {
                m_lines.push_back({position, -1});
                list.AddString(dynamic_cast<const CSchemeFadebox*>(item) ? "Fadebox" : "Image");
            }
        }
    }
    list.SetCurSel(select);
    ShowSelection();
}

const CSchemePageGraphics::Line* CSchemePageGraphics::Selected() const
{
    // The result points into m_lines and is dead after the next Rebuild. With no selection the row
    // is negative and null comes back.
    const int line = List(*this).GetCurSel();
    return line >= 0 && line < int(m_lines.size()) ? &m_lines[std::size_t(line)] : nullptr;
}

CSchemeHotspot* CSchemePageGraphics::SelectedHotspot() const
{
    // This also answers for the three state lines, since they carry their hot spot's position.
    // Callers that want only the "Hotspot:" line have to test the state themselves.
    const Line* line = Selected();
    CScheme* scheme = Scheme();
    return line && scheme ? dynamic_cast<CSchemeHotspot*>(scheme->GetDrawOrder().GetItem(line->position)) : nullptr;
}

CSchemeImage* CSchemePageGraphics::SelectedImage() const
{
    const Line* line = Selected();
    CScheme* scheme = Scheme();
    if (!line || !scheme)
        return nullptr;
    // A state line stands for one of the hot spot's pictures, which is reached through the hot
    // spot and not through the draw order. On the "Hotspot:" line itself the cast below fails and
    // gives null.
    if (line->state >= 0) {
        const CSchemeHotspot* hotspot = SelectedHotspot();
        return hotspot ? hotspot->GetImage(line->state) : nullptr;
    }
    return dynamic_cast<CSchemeImage*>(scheme->GetDrawOrder().GetItem(line->position));
}

CSchemeFadebox* CSchemePageGraphics::SelectedFadebox() const
{
    const Line* line = Selected();
    CScheme* scheme = Scheme();
    if (!line || !scheme || line->state >= 0)
        return nullptr;
    return dynamic_cast<CSchemeFadebox*>(scheme->GetDrawOrder().GetItem(line->position));
}

CSchemeDrawable* CSchemePageGraphics::SelectedDrawable() const
{
    const Line* line = Selected();
    if (!line)
        return nullptr;
    if (line->state >= 0)
        return SelectedImage();
    CScheme* scheme = Scheme();
    return scheme ? scheme->GetDrawOrder().GetItem(line->position) : nullptr;
}

bool CSchemePageGraphics::RestrictHolds() const
{
    const CSchemeImage* image = SelectedImage();
    if (!image)
        return false;
    // Restriction is not stored but read off the corners. Elements 0 to 2 are the X parts and 3 to
    // 5 the Y parts, pixels first. A 100 by 40 image with its top left at {8,0,0,8,0,0} counts as
    // restricted when the bottom right is {108,0,0,48,0,0}: the parts that follow the window
    // agree, so its size does not change with the window.
    int tl[6], br[6];
    image->GetTopLeft().Get(tl);
    image->GetBottomRight().Get(br);
    return tl[1] == br[1] && tl[2] == br[2] && tl[4] == br[4] && tl[5] == br[5]
           && br[0] - tl[0] == image->GetWidth() && br[3] - tl[3] == image->GetHeight();
}

void CSchemePageGraphics::ShowSelection()
{
    // Setting text below sends EN_CHANGE at once; without the flag, OnPlacementChange would read
    // boxes that are only half filled and write them into the item. Every way out must clear it
    // again.
    m_filling = true;
    for (int id : kItemControls) {
        if (CWnd* control = GetDlgItem(id))
            control->ShowWindow(SW_HIDE);
    }
    for (int id : {DeleteButton, UpButton, DownButton})
        GetDlgItem(id)->EnableWindow(FALSE);
    const Line* line = Selected();
    CScheme* scheme = Scheme();
    if (!line || !scheme) {
        m_filling = false;
        return;
    }
    for (int id = 1271; id <= 1282; ++id) {
        GetDlgItem(id)->ShowWindow(SW_SHOW);
        GetDlgItem(id)->EnableWindow(TRUE);
    }
    for (int id = 1313; id <= 1320; ++id)
        GetDlgItem(id)->ShowWindow(SW_SHOW);
    // State lines cannot be deleted or moved on their own, and an item at either end can only move
    // inwards: at position 0 of 3, Up stays off.
    if (line->state < 0) {
        GetDlgItem(DeleteButton)->EnableWindow(TRUE);
        GetDlgItem(UpButton)->EnableWindow(line->position > 0);
        GetDlgItem(DownButton)->EnableWindow(line->position < scheme->GetDrawOrder().GetCount() - 1);
    }
    // At most one group is shown. The hot spot branch asks for a line without a state, since
    // SelectedHotspot also answers for state lines and would keep them from the image branch.
    if (CSchemeFadebox* fadebox = SelectedFadebox()) {
        for (int id : {int(ColourLabel), int(ColourSwatch), int(Opacity), 1296, 1297})
            GetDlgItem(id)->ShowWindow(SW_SHOW);
        static_cast<CSliderCtrl*>(GetDlgItem(Opacity))->SetPos(fadebox->GetOpacity());
        ShowPlacement(*this, TopLeftBoxes, fadebox->GetTopLeft());
        ShowPlacement(*this, BottomRightBoxes, fadebox->GetBottomRight());
        GetDlgItem(ColourSwatch)->Invalidate();
    } else if (CSchemeHotspot* hotspot = line->state < 0 ? SelectedHotspot() : nullptr) {
        for (int id : {int(ActionLabel), int(UrlAction), int(CommandAction), int(ActionText), int(SoundsLabel), 1286,
                       1287, 1288})
            GetDlgItem(id)->ShowWindow(SW_SHOW);
        ShowPlacement(*this, TopLeftBoxes, hotspot->GetTopLeft());
        ShowPlacement(*this, BottomRightBoxes, hotspot->GetBottomRight());
        const auto* command = dynamic_cast<const CSchemeCommand*>(hotspot->GetAction());
        const auto* url = dynamic_cast<const CSchemeURL*>(hotspot->GetAction());
        // A hot spot without either kind of action passes 0, which is outside the range and leaves
        // both buttons clear.
        CheckRadioButton(UrlAction, CommandAction, command ? CommandAction : url ? UrlAction : 0);
        SetDlgItemText(ActionText, command ? command->GetCommand() : url ? url->GetAddress() : CString());
    } else if (CSchemeImage* image = SelectedImage()) {
        for (int id : {int(Restrict), int(Preview), int(OpenImage)})
            GetDlgItem(id)->ShowWindow(SW_SHOW);
        ShowPlacement(*this, TopLeftBoxes, image->GetTopLeft());
        ShowPlacement(*this, BottomRightBoxes, image->GetBottomRight());
        const bool restrict = RestrictHolds();
        CheckDlgButton(Restrict, restrict ? BST_CHECKED : BST_UNCHECKED);
        for (int id = BottomRightBoxes; id < BottomRightBoxes + 6; ++id)
            GetDlgItem(id)->EnableWindow(!restrict);
        GetDlgItem(Preview)->Invalidate();
    }
    m_filling = false;
}

void CSchemePageGraphics::OnSelChange()
{
    ShowSelection();
}

void CSchemePageGraphics::OnAdd()
{
    CScheme* scheme = Scheme();
    if (!scheme)
        return;
    CMenu menu;
    menu.CreatePopupMenu();
    // What has no room is greyed: a hot spot takes five items.
    auto flags = [&](SchemeEdits::Kind kind) {
        return MF_STRING | (SchemeEdits::HasRoomFor(*scheme, kind) ? MF_ENABLED : MF_GRAYED);
    };
    menu.AppendMenu(flags(SchemeEdits::Image), AddImage, "Image");
    menu.AppendMenu(flags(SchemeEdits::Fadebox), AddFadebox, "Fadebox");
    menu.AppendMenu(flags(SchemeEdits::Hotspot), AddHotspot, "Hotspot");
    CRect button;
    GetDlgItem(AddButton)->GetWindowRect(&button);
    // With TPM_RETURNCMD the chosen id comes back directly, and 0 means that the menu was closed
    // without a choice. The scheme is fetched again afterwards because messages are handled while
    // the menu is open.
    const UINT command = UINT(menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RETURNCMD, button.left, button.bottom, this));
    scheme = Scheme();
    if (!scheme || command == 0)
        return;
    const SchemeEdits::Kind kind = command == AddImage     ? SchemeEdits::Image
                                   : command == AddFadebox ? SchemeEdits::Fadebox
                                                           : SchemeEdits::Hotspot;
    const int position = SchemeEdits::AddDrawable(*scheme, kind);
    if (position < 0)
        return;
    Rebuild(position);
    Changed();
}

void CSchemePageGraphics::OnDelete()
{
    const Line* line = Selected();
    CScheme* scheme = Scheme();
    if (!line || !scheme || line->state >= 0)
        return;
    // The position is read before Rebuild clears m_lines. The selection is dropped because that
    // position now belongs to another item or to none.
    SchemeEdits::DeleteDrawOrderEntry(*scheme, line->position);
    Rebuild(-1);
    Changed();
}

void CSchemePageGraphics::Move(int by)
{
    const Line* line = Selected();
    CScheme* scheme = Scheme();
    if (!line || !scheme || line->state >= 0)
        return;
    // Positions are places in the draw order, not list rows, so a hot spot moves with its three
    // state lines. In the order image, hot spot, fade box, moving the fade box up swaps 2 and 1
    // and selects its new row 1. The number is copied because Rebuild empties m_lines.
    const int from = line->position;
    const int to = from + by;
    if (to < 0 || to >= scheme->GetDrawOrder().GetCount())
        return;
    scheme->GetDrawOrder().Swap(from, to);
    Rebuild(to);
    Changed();
}

void CSchemePageGraphics::OnUp()
{
    Move(-1);
}

void CSchemePageGraphics::OnDown()
{
    Move(1);
}

void CSchemePageGraphics::OnPlacementChange(UINT)
{
    CSchemeDrawable* item = SelectedDrawable();
    if (m_filling || !item)
        return;
    item->GetTopLeft() = ReadPlacement(*this, TopLeftBoxes);
    // The tick alone does not prove a restricted image: the hidden check box keeps its state when
    // a fade box or hot spot is selected. Those get the bottom right as typed.
    if (SelectedImage() == item && IsDlgButtonChecked(Restrict))
        ApplyRestrict();
    else
        item->GetBottomRight() = ReadPlacement(*this, BottomRightBoxes);
    Changed();
}

void CSchemePageGraphics::ApplyRestrict()
{
    CSchemeImage* image = SelectedImage();
    if (!image)
        return;
    int tl[6];
    image->GetTopLeft().Get(tl);
    // The relative parts are copied and the image's size is added to the pixels: a 64 by 32 image
    // at {10,0,0,20,0,0} gets {74,0,0,52,0,0}.
    const int br[6] = {tl[0] + image->GetWidth(), tl[1], tl[2], tl[3] + image->GetHeight(), tl[4], tl[5]};
    image->GetBottomRight().Set(br);
    // Stops the boxes' change messages from coming back into OnPlacementChange. The flag is
    // cleared outright afterwards, so this must not be called while a caller still needs it set.
    m_filling = true;
    ShowPlacement(*this, BottomRightBoxes, image->GetBottomRight());
    m_filling = false;
}

void CSchemePageGraphics::OnRestrict()
{
    if (m_filling || !SelectedImage())
        return;
    const bool restrict = IsDlgButtonChecked(Restrict) != 0;
    for (int id = BottomRightBoxes; id < BottomRightBoxes + 6; ++id)
        GetDlgItem(id)->EnableWindow(!restrict);
    // Clearing the tick only opens the boxes; the corner keeps its value until something is typed,
    // so there is nothing to apply.
    if (restrict) {
        ApplyRestrict();
        Changed();
    }
}

void CSchemePageGraphics::OnOpenImage()
{
    CSchemesWindow* window = CSchemesWindow::Of(this);
    CScheme* scheme = window ? window->GetScheme() : nullptr;
    CSchemeImage* image = SelectedImage();
    if (!scheme || !image || window->IsModal())
        return;
    int index = -1;
    for (int i = 0; i < scheme->GetItemCount(); ++i) {
        if (scheme->GetItem(i) == image)
            index = i;
    }
    window->BeginModal();
    COpenSchemeImageDialog dialog(window, index, this);
    dialog.DoModal();
    window->EndModal();
    // A changed picture may have another size, so the restriction and the preview are worked out
    // again.
    ShowSelection();
}

void CSchemePageGraphics::OnActionKind(UINT id)
{
    CScheme* scheme = Scheme();
    CSchemeHotspot* hotspot = SelectedHotspot();
    if (m_filling || !scheme || !hotspot)
        return;
    const bool command = id == CommandAction;
    // Choosing the kind already in use must not replace the action, as that would lose its text.
    if (command ? dynamic_cast<CSchemeCommand*>(hotspot->GetAction()) != nullptr
                : dynamic_cast<CSchemeURL*>(hotspot->GetAction()) != nullptr)
        return;
    const CString name = SchemeEdits::ReplaceAction(*scheme, *hotspot, command);
    m_filling = true;
    SetDlgItemText(ActionText, "");
    m_filling = false;
    if (name.IsEmpty())
        ShowSelection();
    Changed();
}

void CSchemePageGraphics::OnActionText()
{
    CSchemeHotspot* hotspot = SelectedHotspot();
    if (m_filling || !hotspot)
        return;
    CString text;
    GetDlgItemText(ActionText, text);
    if (auto* command = dynamic_cast<CSchemeCommand*>(hotspot->GetAction()))
        command->SetCommand(text);
    else if (auto* url = dynamic_cast<CSchemeURL*>(hotspot->GetAction()))
        url->SetAddress(text);
    Changed();
}

void CSchemePageGraphics::OnSound(UINT id)
{
    CSchemesWindow* window = CSchemesWindow::Of(this);
    CScheme* scheme = window ? window->GetScheme() : nullptr;
    if (!scheme || !SelectedHotspot() || window->IsModal())
        return;
    std::vector<CString> names;
    for (int i = 0; i < scheme->GetItemCount(); ++i) {
        if (scheme->GetSound(i))
            names.push_back(scheme->GetItem(i)->GetName());
    }
    window->BeginModal();
    CSelectSchemeSoundDialog dialog(names, this);
    const bool chosen = dialog.DoModal() == IDOK;
    window->EndModal();
    // Looked up only now, because the scheme and its items may have been replaced while the dialog
    // was open.
    CSchemeHotspot* hotspot = SelectedHotspot();
    if (!chosen || !hotspot)
        return;
    // Ids 1286, 1287 and 1288 give 0, 1 and 2 for mouse over, down and up.
    hotspot->SetSound(int(id) - 1286, dialog.m_chosen);
    Changed();
}

void CSchemePageGraphics::OnHScroll(UINT, UINT, CScrollBar*)
{
    CSchemeFadebox* fadebox = SelectedFadebox();
    if (m_filling || !fadebox)
        return;
    // Read from the slider itself: the position in the message is valid only for thumb drags, not
    // for keys or clicks on the track.
    fadebox->SetOpacity(static_cast<CSliderCtrl*>(GetDlgItem(Opacity))->GetPos());
    Changed();
}

void CSchemePageGraphics::ColourClicked()
{
    CSchemesWindow* window = CSchemesWindow::Of(this);
    CSchemeFadebox* fadebox = SelectedFadebox();
    if (!window || !fadebox || window->IsModal())
        return;
    // The IsModal test above refuses a second dialog while one is open. BeginModal and EndModal
    // must stay paired, so no return may stand between them.
    window->BeginModal();
    CColourChooseDialog chooser(fadebox->GetColour(), this);
    const bool chosen = chooser.DoModal() == IDOK;
    window->EndModal();
    fadebox = SelectedFadebox();
    if (!chosen || !fadebox)
        return;
    fadebox->SetColour(chooser.GetColor());
    GetDlgItem(ColourSwatch)->Invalidate();
    Changed();
}

void CSchemePageGraphics::PaintSwatch(CDC& dc, const RECT& client) const
{
    const CSchemeFadebox* fadebox = SelectedFadebox();
    dc.FillSolidRect(&client, fadebox ? fadebox->GetColour() : RGB(255, 255, 255));
}

void CSchemePageGraphics::PaintPreview(CDC& dc, const RECT& client) const
{
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    if (width <= 0 || height <= 0)
        return;
    // The picture is put together off screen and copied in one step, so the white ground does not
    // flicker. White shows through wherever the image is transparent.
    RgbImage target(width, height);
    target.Fill(0, 0, width, height, RGB(255, 255, 255));
    if (const CSchemeImage* image = SelectedImage()) {
        // Scaled to fill the box, so the proportions of the picture are not kept.
        const AlphaImage scaled = image->GetImage().Scale(width, height);
        scaled.DrawOnto(target, 0, 0, 0, 0, width, height);
    }
    target.Draw(&dc, client.left, client.top, 0, 0, width, height);
}
