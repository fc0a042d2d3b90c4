// Dialogs on a real X server with the sdl display: a dialog with every kind of control, a
// property sheet, a popup menu with a submenu open, and a message box. Each is photographed
// from the X screen, checked for the common look's colours, and saved for a person to look at.
#include "Framework.h"
#include "display/sdl/SdlDisplay.h"
#include "support/ChildProcess.h"
#include "support/Pump.h"
#include "support/SurfaceCheck.h"
#include "support/XScreenshot.h"
#include "support/XvfbServer.h"
#include "tests/gui/ScreenImage.h"
#include "ui/ControlLook.h"
#include "ui/Input.h"
#include "ui/MenuWindow.h"
#include "ui/Cursor.h"
#include "ui/FlatScrollBar.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <thread>
#include <vector>

namespace {

// These ids tie the templates to the code that fills the controls and to the checks that look for
// them in the pictures. The two radio buttons must stay neighbours, because CheckRadioButton takes
// them as a range from first to last.
enum : UINT {
    kName = 100, kNotes, kCheck, kRadioA, kRadioB, kGroup, kList, kCombo, kDropDown, kLabel, kIcon,
    kProgress, kSlider, kScroll, kTree, kTabs, kPageEdit, kPageCheck, kPageCombo,
};

// Places and sizes are in dialog units, and the order of the entries is the tab order. WS_GROUP on
// the first radio button opens its group and the one on the first combo box closes it, so the
// radio buttons switch each other off. A combo box's height of 60 covers its dropped list, not the
// closed field.
const DialogItemTemplate kAll[] = {
    {"STATIC", kLabel, 8, 8, 40, 9, "&Nickname:", SS_LEFT},
    {"EDIT", kName, 52, 6, 110, 13, "", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL},
    {"EDIT", kNotes, 8, 24, 154, 40, "", WS_TABSTOP | WS_BORDER | ES_MULTILINE | WS_VSCROLL | ES_WANTRETURN},
    {"BUTTON", kGroup, 8, 68, 154, 52, "Options", BS_GROUPBOX},
    {"BUTTON", kCheck, 16, 80, 130, 10, "&Auto-join on connect", WS_TABSTOP | BS_AUTOCHECKBOX},
    {"BUTTON", kRadioA, 16, 93, 60, 10, "&Europe", WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON},
    {"BUTTON", kRadioB, 16, 106, 60, 10, "A&merica", BS_AUTORADIOBUTTON},
    {"STATIC", kIcon, 130, 92, 20, 20, "", SS_ICON},
    {"LISTBOX", kList, 172, 6, 110, 58, "", WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_USETABSTOPS},
    {"COMBOBOX", kCombo, 172, 70, 110, 60, "", WS_TABSTOP | WS_GROUP | CBS_DROPDOWN | WS_VSCROLL},
    {"COMBOBOX", kDropDown, 172, 88, 110, 60, "", WS_TABSTOP | CBS_DROPDOWNLIST | WS_VSCROLL},
    {"msctls_progress32", kProgress, 172, 108, 110, 10, "", 0},
    {"msctls_trackbar32", kSlider, 8, 126, 154, 18, "", WS_TABSTOP | TBS_AUTOTICKS},
    {"SCROLLBAR", kScroll, 172, 126, 110, 10, "", SBS_HORZ},
    {"SysTreeView32", kTree, 292, 6, 100, 112, "", WS_TABSTOP | WS_BORDER | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT},
    {"SysTabControl32", kTabs, 172, 142, 220, 22, "", WS_TABSTOP},
    {"BUTTON", IDOK, 270, 172, 56, 14, "OK", WS_TABSTOP | BS_DEFPUSHBUTTON},
    {"BUTTON", IDCANCEL, 334, 172, 56, 14, "Cancel", WS_TABSTOP},
    {"BUTTON", 9, 8, 172, 56, 14, "&Help", WS_TABSTOP | WS_DISABLED},
};
// WS_VISIBLE matters here: the test creates this dialog modeless and never calls ShowWindow.
const DialogTemplate kDialog{WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 0, 0, 0, 400, 194, "Every control", "MS Sans Serif", 8, kAll};

const DialogItemTemplate kPageOneItems[] = {
    {"STATIC", 0xFFFF, 8, 8, 80, 9, "Channel name:", SS_LEFT},
    {"EDIT", kPageEdit, 8, 20, 150, 13, "#kestrin", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL},
    {"BUTTON", kPageCheck, 8, 40, 150, 10, "Add to Favourites", WS_TABSTOP | BS_AUTOCHECKBOX},
    {"BUTTON", 0xFFFE, 8, 58, 60, 14, "Join", WS_TABSTOP},
};
const DialogItemTemplate kPageTwoItems[] = {
    {"COMBOBOX", kPageCombo, 8, 8, 150, 60, "", WS_TABSTOP | CBS_DROPDOWNLIST | WS_VSCROLL},
};
// A page is a child window without a caption of its own, so its title serves as the label of its
// tab.
const DialogTemplate kPageOne{WS_CHILD, 0, 0, 0, 200, 90, "Specific channel", "MS Sans Serif", 8, kPageOneItems};
const DialogTemplate kPageTwo{WS_CHILD, 0, 0, 0, 170, 70, "Favourite channels", "MS Sans Serif", 8, kPageTwoItems};

const ResourceEntry kEntries[] = {DialogResource(9801, kDialog), DialogResource(9802, kPageOne), DialogResource(9803, kPageTwo)};
// A static object, built before the tests run, so the dialogs can be found by their numbers. It
// has to follow the templates and entries it refers to.
const ResourceRegistration kRegistration(kEntries);

class EveryControl : public CDialog {
public:
    EveryControl() : CDialog(9801) {}

protected:
    // Fills the controls with fixed contents that the pixel checks count on, such as a chosen list
    // row, a ticked box and selected text in the name field. Changing a value here can move a
    // count past its threshold in the test.
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        SetDlgItemText(kName, "alice");
        SetDlgItemText(kNotes, "Multi-line text\r\nwith a second line");
        CheckDlgButton(kCheck, BST_CHECKED);
        CheckRadioButton(kRadioA, kRadioB, kRadioA);
        static_cast<CStatic*>(GetDlgItem(kIcon))->SetIcon(LoadIcon(nullptr, IDI_INFORMATION));
        auto* list = static_cast<CListBox*>(GetDlgItem(kList));
        // List box tab stops are in dialog units, a quarter of the average character width each,
        // so 40 puts the numbers about ten characters in.
        const int stops[] = {40};
        list->SetTabStops(1, stops);
        for (const char* item : {"#help\t12", "#kestrin\t48", "#linux\t311", "#music\t7", "#news\t90", "#quiz\t3"})
            list->AddString(item);
        list->SetCurSel(1);
        auto* combo = static_cast<CComboBox*>(GetDlgItem(kCombo));
        combo->AddString("irc.europe.example");
        // Adding a string to the list does not put it into the edit field, so the text is set
        // separately.
        combo->SetWindowText("irc.europe.example");
        auto* dropDown = static_cast<CComboBox*>(GetDlgItem(kDropDown));
        for (const char* item : {"Red", "Green", "Blue"})
            dropDown->AddString(item);
        dropDown->SetCurSel(2);
        // The upper end of 100000 does not fit the 16-bit limits of the older SetRange, hence
        // SetRange32. A position of 62000 fills 62 per cent of the bar.
        static_cast<CProgressCtrl*>(GetDlgItem(kProgress))->SetRange32(0, 100000);
        static_cast<CProgressCtrl*>(GetDlgItem(kProgress))->SetPos(62000);
        auto* slider = static_cast<CSliderCtrl*>(GetDlgItem(kSlider));
        slider->SetRange(0, 256);
        // A tick at each 32 of 256 gives eight steps, and position 160 stands on the fifth tick
        // after the start (5 x 32).
        slider->SetTicFreq(32);
        slider->SetPos(160);
        auto* bar = static_cast<CScrollBar*>(GetDlgItem(kScroll));
        bar->SetScrollRange(0, 100);
        bar->SetScrollPos(30);
        auto* tree = static_cast<CTreeCtrl*>(GetDlgItem(kTree));
        HTREEITEM hub = tree->InsertItem("hub.example");
        HTREEITEM leaf = tree->InsertItem("leaf.example", hub);
        tree->InsertItem("edge.example", leaf);
        tree->InsertItem("other.example", hub);
        tree->InsertItem("services.example");
        // Expanding comes after the children are inserted, since an item without children has
        // nothing to open. Both levels are opened so that "edge.example", two levels down, is in
        // the picture.
        tree->Expand(hub, TVE_EXPAND);
        tree->Expand(leaf, TVE_EXPAND);
        tree->SelectItem(leaf);
        auto* tabs = static_cast<CTabCtrl*>(GetDlgItem(kTabs));
        for (const char* title : {"Nicks", "Servers", "Colours"})
            tabs->InsertItem(tabs->GetItemCount(), title);
        // Focus goes to the name field last, once its text is there, so that the text ends up
        // selected, which the test checks. Returning FALSE tells the dialog code that focus was
        // already set and must not be moved to the first control.
        GotoDlgCtrl(GetDlgItem(kName));
        return FALSE;
    }
};

// The screen (or what SDL holds of the window when Xlib is missing) once the window shows on
// it, cut to the window's rectangle. With `pump` the calling thread's loop runs meanwhile (it
// draws and hands over what changed whenever it runs out of work).
Surface Photograph(SdlDisplay* sdl, const std::string& xDisplay, HWND window, bool pump)
{
    // The rectangle is read once, before the wait, and used for the final cut, so the window must
    // already be at its final place and must not move meanwhile.
    RECT r{};
    GetWindowRect(window, &r);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    Surface shot;
    while (std::chrono::steady_clock::now() < deadline) {
        if (pump) {
            // Runs the loop in slices of 150 ms, so each look at the screen comes after a stretch
            // in which the window could draw.
            const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(150);
            PumpUntil([&] { return std::chrono::steady_clock::now() >= until; }, std::chrono::seconds(5));
        } else {
            // Used from timer callbacks, which already run inside a modal loop: sleeping keeps
            // them from handling that loop's messages a second time from within.
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        if (!sdl->Presented())
            continue;
        // An empty grab means there is no screen picture to be had, and the display's own copy of
        // the window is returned uncut.
        shot = FromScreenshot(GrabXScreen(xDisplay));
        if (shot.IsEmpty())
            return sdl->ReadBack(window);
        // The caption (or, for a window without one, its top-left corner) is on the screen.
        if (shot.GetPixel(r.left + 2, r.top + 2) != RGB(0, 0, 0))
            break;
    }
    // Also reached when the deadline passes. The cut then comes from the last grab, or is black
    // all over if none was made, and the caller's pixel checks report it.
    Surface out(r.right - r.left, r.bottom - r.top);
    for (int y = 0; y < out.Height(); ++y)
        for (int x = 0; x < out.Width(); ++x)
            out.SetPixel(x, y, shot.IsEmpty() ? RGB(0, 0, 0) : shot.GetPixel(r.left + x, r.top + y));
    return out;
}

// A failed ASSERT leaves this function and not its caller, so the remaining checks on the picture
// still run when it cannot be written.
void Save(const Surface& image, const std::string& folder, const char* name)
{
    const std::string path = folder + "/" + name;
    CString error;
    ASSERT_TRUE(WritePng(image, path.c_str(), &error)) << error.c_str();
    std::cout << "screenshot: " << path << std::endl;
}

// Stands for the whole picture: the screen is 1024 x 768, so no shot reaches 4000 pixels either
// way.
const RECT kEverywhere{0, 0, 4000, 4000};

// Photographed from inside a menu's or box's own loop, by a timer of their owner.
SdlDisplay* g_sdl = nullptr;
// Timer callbacks are plain functions with no argument for user data, so what they need and what
// they produce passes through globals. ShowAndPhotograph sets the display, name and folder before
// it starts the first timer.
std::string g_x, g_folder;
// A picture still empty after its modal call returns means that the callback did not get to take
// it, and the test asserts on that.
Surface g_menuShot, g_boxShot, g_sheetShot;
// Where parts lie in those pictures.
RECT g_sheetEdit, g_sheetCancel, g_sheetTabs[2], g_menuHot, g_menuFirst, g_boxDefault;

// Second step of the menu test, started by PointAtSubmenu and run inside TrackPopupMenu's loop.
// Each path either sets the timer again or releases the capture; without one of them the menu
// would stay open and TrackPopupMenu would not return.
void PhotographMenu(HWND owner, UINT, UINT_PTR id, DWORD)
{
    // Window timers repeat until killed, so each callback first kills its own to run once per
    // SetTimer.
    KillTimer(owner, id);
    // Both levels, the submenu being the one further right.
    std::vector<HWND> levels;
    // Walks the owner's siblings in z-order, which says nothing about which menu is the parent.
    // The swap further down settles that by position.
    for (HWND w = GetWindow(owner, GW_HWNDFIRST); w; w = GetWindow(w, GW_HWNDNEXT))
        if (dynamic_cast<MenuWindow*>(CWnd::FromHandle(w)) && IsWindowVisible(w))
            levels.push_back(w);
    if (levels.size() != 2) {
        ReleaseCapture();  // ends the menu unphotographed
        return;
    }
    RECT first{}, sub{};
    GetWindowRect(levels[0], &first);
    GetWindowRect(levels[1], &sub);
    // Rectangles and handles are swapped together, since item 3 is looked up in levels[0] and must
    // belong to the parent menu.
    if (first.left > sub.left) {
        std::swap(first, sub);
        std::swap(levels[0], levels[1]);
    }
    // The menu's loop draws the submenu and hands it to the display once this returns: until
    // the screen shows it, look again a little later (a bounded number of times).
    static int tries = 0;
    Surface shot = FromScreenshot(GrabXScreen(g_x));
    // Tests a pixel just inside the submenu's border for the menu's grey. An empty grab counts as
    // shown, because waiting would not fill it and the pictures are then read back from the
    // display.
    const bool shown = shot.IsEmpty() || shot.GetPixel(sub.left + 4, sub.top + 4) == Look::kFace;
    // The counter moves only while the submenu is missing. It allows 99 further looks at 100 ms
    // each, about ten seconds, after which the picture is taken as it is and the checks judge it.
    if (!shown && ++tries < 100) {
        SetTimer(owner, id, 100, &PhotographMenu);
        return;
    }
    const RECT all{std::min(first.left, sub.left), std::min(first.top, sub.top), std::max(first.right, sub.right),
                   std::max(first.bottom, sub.bottom)};
    // The picture is the box around both menus with a margin of 10 pixels. With the menu at (200,
    // 150) and the submenu to its right and below, the origin is (190, 140), and the first menu
    // starts at (10, 10) in the picture.
    const POINT origin{all.left - 10, all.top - 10};
    // Items are counted from zero with the separator included: Whois 0, Ignore 1, separator 2,
    // Style 3.
    const RECT hot = static_cast<MenuWindow*>(CWnd::FromHandle(levels[0]))->ItemScreenRect(3);
    g_menuHot = RECT{hot.left - origin.x, hot.top - origin.y, hot.right - origin.x, hot.bottom - origin.y};
    g_menuFirst = RECT{first.left - origin.x, first.top - origin.y, first.right - origin.x, first.bottom - origin.y};
    g_menuShot = Surface(all.right - all.left + 20, all.bottom - all.top + 20);
    if (!shot.IsEmpty()) {
        for (int y = 0; y < g_menuShot.Height(); ++y)
            for (int x = 0; x < g_menuShot.Width(); ++x)
                g_menuShot.SetPixel(x, y, shot.GetPixel(origin.x + x, origin.y + y));
    } else {
        // Without a screen grab the two menus are pasted one by one at their places in the
        // picture, the submenu second so that it lies on top where they overlap.
        for (int i = 0; i < 2; ++i) {
            const RECT r = i ? sub : first;
            const Surface held = g_sdl->ReadBack(levels[std::size_t(i)]);
            for (int y = 0; y < held.Height(); ++y)
                for (int x = 0; x < held.Width(); ++x)
                    g_menuShot.SetPixel(r.left - origin.x + x, r.top - origin.y + y, held.GetPixel(x, y));
        }
    }
    ReleaseCapture();  // ends the menu
}

// First step of the menu test: moves the pointer onto the item with the submenu, then leaves the
// photograph to a later timer. Nothing opens during this call, since the menu's loop must run
// again to handle the move.
void PointAtSubmenu(HWND owner, UINT, UINT_PTR id, DWORD)
{
    KillTimer(owner, id);
    MenuWindow* level = nullptr;
    // Stops at the first visible menu window. Just one level is expected to be open at this point.
    for (HWND w = GetWindow(owner, GW_HWNDFIRST); w && !level; w = GetWindow(w, GW_HWNDNEXT))
        if (IsWindowVisible(w))
            level = dynamic_cast<MenuWindow*>(CWnd::FromHandle(w));
    if (!level) {
        ReleaseCapture();
        return;
    }
    const RECT style = level->ItemScreenRect(3);  // "Style", the fourth item
    // The move is posted as raw input in screen coordinates, 20 pixels into the item and halfway
    // down it, so it takes the input path of the program and needs no real pointer.
    RawInput move;
    move.kind = RawInput::Kind::MouseMove;
    move.pt = POINT{style.left + 20, (style.top + style.bottom) / 2};
    PostRawInput(move);
    // A new timer id, with 800 ms for the menu's loop to take the move and open the submenu.
    SetTimer(owner, 2, 800, &PhotographMenu);
}

// Runs inside the sheet's DoModal. It takes the picture, records where the parts lie while the
// windows still exist, and then cancels the sheet so that DoModal returns.
void PhotographSheet(HWND owner, UINT, UINT_PTR id, DWORD)
{
    KillTimer(owner, id);
    // The timer belongs to the owner, so the modal window is found as the active one.
    const HWND sheet = GetActiveWindow();
    g_sheetShot = Photograph(g_sdl, g_x, sheet, false);
    RECT window{};
    GetWindowRect(sheet, &window);
    const POINT origin{window.left, window.top};
    if (auto* object = dynamic_cast<CPropertySheet*>(CWnd::FromHandle(sheet))) {
        // The edit is on the first page, so this relies on the sheet opening with that page
        // active.
        g_sheetEdit = PlaceIn(object->GetActivePage()->GetDlgItem(kPageEdit)->m_hWnd, origin);
        const RECT tabs = PlaceIn(object->GetTabControl()->m_hWnd, origin);
        for (int i = 0; i < 2; ++i) {
            RECT r{};
            object->GetTabControl()->GetItemRect(i, &r);
            // GetItemRect answers relative to the tab control, so the control's own place in the
            // picture is added.
            g_sheetTabs[i] = RECT{tabs.left + r.left, tabs.top + r.top, tabs.left + r.right, tabs.top + r.bottom};
        }
    }
    g_sheetCancel = PlaceIn(GetDlgItem(sheet, IDCANCEL), origin);
    // The same message a click on Cancel sends. It comes last, after the measuring, because it
    // closes the sheet.
    SendMessage(sheet, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
}

// The same pattern for the message box, answered with No. The returned IDNO shows that the box was
// ended from here.
void PhotographBox(HWND owner, UINT, UINT_PTR id, DWORD)
{
    KillTimer(owner, id);
    const HWND box = GetActiveWindow();
    g_boxShot = Photograph(g_sdl, g_x, box, false);
    RECT window{};
    GetWindowRect(box, &window);
    // MB_DEFBUTTON2 makes the second of Yes, No and Cancel the default, so No is the button
    // measured for the default outline.
    g_boxDefault = PlaceIn(GetDlgItem(box, IDNO), POINT{window.left, window.top});
    SendMessage(box, WM_COMMAND, MAKEWPARAM(IDNO, BN_CLICKED), 0);
}

// Runs in a process of its own, so that the display's connection to the X server ends with it.
void ShowAndPhotograph(const std::string& xDisplay, const std::string& folder)
{
    // Both variables must be set before the GetDisplay call below, so that the display starts on
    // the test's own X server and is the sdl one.
    setenv("DISPLAY", xDisplay.c_str(), 1);
    setenv("KESTRIN_DISPLAY", "sdl", 1);
    // The cast gives null when another kind of display is in use, and the assertion then ends the
    // run before a window is made.
    auto* sdl = dynamic_cast<SdlDisplay*>(&GetDisplay());
    ASSERT_NE(sdl, nullptr) << "the sdl display did not start on " << xDisplay;
    g_sdl = sdl;
    g_x = xDisplay;
    g_folder = folder;

    // A dialog with every kind of control.
    {
        EveryControl dialog;
        ASSERT_TRUE(dialog.Create(9801));
        // Centred before the picture is taken, because Photograph reads the window's rectangle at
        // its start.
        dialog.CenterWindow();
        // This dialog is modeless and has no loop of its own, so the photograph has to run the
        // messages.
        const Surface shot = Photograph(sdl, xDisplay, dialog.m_hWnd, true);
        Save(shot, folder, "gui-Dialog.png");
        RECT window{};
        dialog.GetWindowRect(&window);
        const POINT origin{window.left, window.top};
        // Turns a control's place on the screen into its place in the picture, whose corner is the
        // window's corner.
        auto at = [&](UINT id) { return PlaceIn(dialog.GetDlgItem(id)->m_hWnd, origin); };
        EXPECT_GT(CountPixels(shot, Look::kFace, kEverywhere), 20000) << "the dialog's grey face";
        EXPECT_EQ(shot.GetPixel(4, 5), GetSysColor(COLOR_ACTIVECAPTION)) << "the caption of the active window";
        // Edits, lists and trees are white fields sunk two pixels into the face.
        for (UINT id : {kName, kNotes, kList, kTree, kCombo, kDropDown}) {
            const RECT field = at(id);
            // The mismatch helpers return text, and an empty one means the edges match, so a
            // failure prints what differed.
            EXPECT_EQ(SunkenMismatch(shot, field), "") << "control " << id;
            // Asks for more than four white pixels per row inside the border: a field 20 pixels
            // high needs over (20 - 4) x 4 = 64. That leaves room for text and selection.
            EXPECT_GT(CountPixels(shot, Look::kField, Look::Inset(field, 2)), (field.bottom - field.top - 4) * 4) << "control " << id;
        }
        // The chosen list item is navy with white letters, though the list has no focus.
        const RECT list = at(kList);
        EXPECT_GT(CountPixels(shot, Look::kSelection, list), 600);
        EXPECT_GT(CountPixels(shot, Look::kSelectionText, RECT{list.left + 3, list.top + 2, list.right - 3, list.bottom - 2}), 100);
        // The focused edit's text is selected the same way.
        EXPECT_GT(CountPixels(shot, Look::kSelection, at(kName)), 100);
        // OK is the default button: black outline around a raised button; Cancel only raised.
        const RECT ok = at(IDOK), cancel = at(IDCANCEL);
        EXPECT_EQ(EdgeMismatch(shot, ok, Look::kDarkShadow, Look::kHighlight, Look::kDarkShadow, Look::kDarkShadow), "");
        EXPECT_EQ(RaisedButtonMismatch(shot, cancel), "");
        // The disabled Help button's label is grey on a white relief.
        EXPECT_GT(CountPixels(shot, Look::kGrayText, Look::Inset(at(9), 3)), 10);
        // The inset of three pixels leaves out the button's own white edge, which would otherwise
        // satisfy this count without any relief.
        EXPECT_GT(CountPixels(shot, Look::kHighlight, Look::Inset(at(9), 3)), 10);
        // The check box: a sunken white square with a black tick.
        const RECT check = at(kCheck);
        // Finds the 13-pixel box centred in the control's height. Dividing by 12 less than the
        // height puts an odd spare pixel above: at height 16 the box starts 2 rows down and leaves
        // 1 row below.
        const int boxTop = check.top + (check.bottom - check.top - 12) / 2;
        const RECT box{check.left, boxTop, check.left + 13, boxTop + 13};
        EXPECT_EQ(SunkenMismatch(shot, box), "");
        // Inside its border the box has 9 x 9 = 81 pixels, enough for the tick and the white
        // around it to pass both counts.
        EXPECT_GT(CountPixels(shot, Look::kText, Look::Inset(box, 2)), 12) << "the tick";
        EXPECT_GT(CountPixels(shot, Look::kField, Look::Inset(box, 2)), 40);
        // The group box is etched: a grey line with a white one beside it.
        const RECT group = at(kGroup);
        // Halfway down the left edge the line is clear of the label, which sits at the top.
        const int groupMiddle = (group.top + group.bottom) / 2;
        EXPECT_EQ(shot.GetPixel(group.left, groupMiddle), Look::kShadow);
        EXPECT_EQ(shot.GetPixel(group.left + 1, groupMiddle), Look::kHighlight);
        // The scroll bar: raised arrow buttons with black arrows, a chequered track, a raised thumb.
        const RECT bar = at(kScroll);
        const int arrow = FlatScrollBar::kSize;
        const RECT left{bar.left, bar.top, bar.left + arrow, bar.bottom};
        EXPECT_EQ(EdgeMismatch(shot, left, Look::kLight, Look::kHighlight, Look::kDarkShadow, Look::kShadow), "");
        EXPECT_GE(CountPixels(shot, Look::kText, Look::Inset(left, 2)), 16) << "a solid arrow";
        // What lies between the two arrow buttons, the thumb included. The chequered pattern needs
        // both white and grey in number, which a plain track would fail.
        const RECT track{left.right, bar.top, bar.right - arrow, bar.bottom};
        EXPECT_GT(CountPixels(shot, Look::kHighlight, track), 100);
        EXPECT_GT(CountPixels(shot, Look::kFace, track), 100);
        // The progress bar: navy blocks in a thin sunken frame.
        EXPECT_GT(CountPixels(shot, Look::kSelection, at(kProgress)), 150);
        // No placeholder: the caption shows the program's own small icon.
        const HICON programIcon = LoadIcon(nullptr, MAKEINTRESOURCE(IDR_MAINFRAME));
        ASSERT_NE(programIcon, nullptr) << "the program has no icon resource";
        // Compares the icon's opaque pixels alone, since the caption shows through the others. The
        // place is worked out from the window's styles and size, and so is already relative to the
        // picture.
        const auto [shown, opaque] = IconPixelsShown(
            shot, programIcon, CaptionIconAt(dialog.GetStyle(), dialog.GetExStyle(), window.right - window.left, window.bottom - window.top), 16);
        // Keeps the next check from passing on nothing: an icon with no opaque pixels would
        // compare 0 with 0.
        EXPECT_GT(opaque, 100);
        EXPECT_EQ(shown, opaque) << "the caption's icon";
        dialog.DestroyWindow();
    }
    // A popup menu with a submenu open, a modal property sheet and a message box, over an
    // owner window.
    auto* owner = new CFrameWnd;
    ASSERT_TRUE(owner->Create(nullptr, "Kestrin", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{60, 40, 700, 520}));
    // The picture is not used. The call waits until the owner is on the screen, so that what
    // follows opens over a window already drawn.
    Photograph(sdl, xDisplay, owner->m_hWnd, true);
    {
        CPropertyPage one(9802), two(9803);
        CPropertySheet sheet("Join channel", owner);
        sheet.AddPage(&one);
        sheet.AddPage(&two);
        // Set before DoModal, which does not return until the sheet closes. The timer fires inside
        // the sheet's own loop, and its callback closes the sheet.
        owner->SetTimer(4, 800, &PhotographSheet);
        EXPECT_EQ(sheet.DoModal(), IDCANCEL);
        ASSERT_FALSE(g_sheetShot.IsEmpty()) << "the sheet was not photographed";
        Save(g_sheetShot, folder, "gui-PropertySheet.png");
        EXPECT_GT(CountPixels(g_sheetShot, Look::kFace, kEverywhere), 20000);
        EXPECT_EQ(SunkenMismatch(g_sheetShot, g_sheetEdit), "") << "the page's edit";
        EXPECT_EQ(RaisedButtonMismatch(g_sheetShot, g_sheetCancel), "");
        // The row of tabs: the chosen one stands two pixels higher than the other.
        const int first = (g_sheetTabs[0].left + g_sheetTabs[0].right) / 2, second = (g_sheetTabs[1].left + g_sheetTabs[1].right) / 2;
        EXPECT_EQ(g_sheetShot.GetPixel(first, g_sheetTabs[0].top), Look::kHighlight);
        // At the top row of the second tab the face still shows, and its white edge begins two
        // rows lower. The two checks together prove the offset, where either alone could pass with
        // tabs of equal height.
        EXPECT_EQ(g_sheetShot.GetPixel(second, g_sheetTabs[1].top), Look::kFace);
        EXPECT_EQ(g_sheetShot.GetPixel(second, g_sheetTabs[1].top + 2), Look::kHighlight);
    }
    {
        CMenu menu;
        menu.CreatePopupMenu();
        menu.AppendMenu(MF_STRING, 1, "&Whois\tCtrl+W");
        menu.AppendMenu(MF_STRING | MF_CHECKED, 2, "&Ignore");
        menu.AppendMenu(MF_SEPARATOR);
        CMenu style;
        style.CreatePopupMenu();
        style.AppendMenu(MF_STRING | MF_CHECKED, 10, "&Bold");
        style.AppendMenu(MF_STRING, 11, "&Italic");
        style.AppendMenu(MF_STRING, 12, "&Underline");
        // Detach hands the submenu to the parent menu, which destroys it along with itself.
        // Without it the local object would destroy the same handle as well.
        menu.AppendMenu(MF_POPUP, UINT_PTR(style.Detach()), "&Style");
        menu.AppendMenu(MF_STRING | MF_GRAYED, 3, "&Send file...");
        // Starts a chain of timers: after 600 ms the pointer moves to the submenu's item, and 800
        // ms later the first try at a photograph is made.
        owner->SetTimer(1, 600, &PointAtSubmenu);
        TrackPopupMenu(menu, TPM_RETURNCMD, 200, 150, 0, owner->m_hWnd, nullptr);
        ASSERT_FALSE(g_menuShot.IsEmpty()) << "the menu was not photographed";
        Save(g_menuShot, folder, "gui-PopupMenu.png");
        EXPECT_GT(CountPixels(g_menuShot, Look::kFace, kEverywhere), 4000) << "the menus' grey";
        EXPECT_GT(CountPixels(g_menuShot, Look::kSelection, kEverywhere), 1000) << "the item under the pointer";
        EXPECT_GT(CountPixels(g_menuShot, Look::kSelectionText, g_menuHot), 40) << "its white label and arrow";
        // Checks the parent menu's raised border, which lies 10 pixels inside the picture's margin
        // unless the submenu reaches further left or up.
        EXPECT_EQ(EdgeMismatch(g_menuShot, g_menuFirst, Look::kLight, Look::kHighlight, Look::kDarkShadow, Look::kShadow), "");
        EXPECT_GT(CountPixels(g_menuShot, Look::kGrayText, g_menuFirst), 40) << "the disabled item";
    }
    {
        // Ids 1 to 4 on the owner keep the callbacks' timers apart. Each is started just before
        // the modal call it has to end.
        owner->SetTimer(3, 800, &PhotographBox);
        const int answer = owner->MessageBox("You've selected to install a plug-in, but is it safe to do so?\n\n"
                                             "Once you install a plug-in, there are no security restrictions on its behaviour.",
                                             "Install plug-in", MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2);
        EXPECT_EQ(answer, IDNO);
        ASSERT_FALSE(g_boxShot.IsEmpty()) << "the box was not photographed";
        Save(g_boxShot, folder, "gui-MessageBox.png");
        EXPECT_GT(CountPixels(g_boxShot, Look::kFace, kEverywhere), 20000);
        EXPECT_EQ(EdgeMismatch(g_boxShot, g_boxDefault, Look::kDarkShadow, Look::kHighlight, Look::kDarkShadow, Look::kDarkShadow), "")
            << "No, the default button";
        EXPECT_GT(CountPixels(g_boxShot, Look::kText, g_boxDefault), 150) << "its outline, label and focus dots";
    }
    // As in MFC, a frame window deletes its object when destroyed, so there is no delete for the
    // one made with new. The pump afterwards handles the messages still waiting.
    owner->DestroyWindow();
    PumpPending();
}

TEST(DialogsGuiTest, DialogsSheetsMenusAndBoxesShowOnARealXServer)
{
    // Skips instead of failing where no X server can be started, and does so before anything is
    // launched.
    if (XvfbServer::Binary().empty())
        GTEST_SKIP() << "Xvfb is not installed (Debian package \"xvfb\"); gui test skipped";
    XvfbServer x;
    ASSERT_TRUE(x.Start(1024, 768));
    const std::string folder = std::filesystem::current_path().string();

    // The globals are filled in the child's memory, so nothing of the pictures comes back here
    // except the saved files and whether the child passed. That is why the files are looked for
    // afterwards.
    EXPECT_TRUE(RunInChildProcess([&] { ShowAndPhotograph(x.Name(), folder); }, 90));
    // The server is stopped after the child has ended, so no window loses its connection in the
    // middle of a check.
    x.Stop();
    for (const char* name : {"gui-Dialog.png", "gui-PropertySheet.png", "gui-PopupMenu.png", "gui-MessageBox.png"})
        EXPECT_TRUE(std::filesystem::exists(folder + "/" + name)) << name;
}

}  // namespace
