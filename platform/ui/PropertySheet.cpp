/*
 * Shows a set of pages one at a time in a dialog, either under a row of tabs or as a wizard with
 * Back, Next and Finish. Build lays out the window from the largest page, makes the tabs and
 * buttons and shows the first page; page windows are made only when ShowPage first needs them. A
 * user's move asks the current page through MayLeavePage before ShowPage switches. Pages are not
 * owned: sheet and page each keep a list of the other, and both destructors undo the link.
 */
#include "ui/PropertySheet.h"

#include "ui/Activation.h"
#include "ui/AdjustWindowRect.h"
#include "ui/Button.h"
#include "ui/ControlLook.h"
#include "ui/Keyboard.h"
#include "ui/PropertyPage.h"
#include "ui/Static.h"
#include "ui/SystemMetrics.h"
#include "ui/TabCtrl.h"
#include "ui/TextMeasure.h"
#include "ui/WinApp.h"

#include <algorithm>

namespace {

constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kGap = 6;
// Used both by Layout, which places the page, and by Build, which sizes the tab control around it;
// the two must agree.
constexpr int kPad = 4;  // between the tab control's border and the page

int Margin(bool modal)
{
    return modal ? 7 : 4;
}

CButton* MakeButton(CWnd* parent, UINT id, const char* text, const RECT& r, DWORD extra = 0)
{
    auto* button = new CButton;
    button->m_autoDelete = true;
    if (!button->Create(text, WS_CHILD | WS_VISIBLE | WS_TABSTOP | extra, r, parent, id))
        return nullptr;
    return button;
}

}  // namespace

CPropertySheet::CPropertySheet(UINT captionId, CWnd* parent, UINT selectPage) : m_start(int(selectPage))
{
    m_pParentWnd = parent;
    m_caption.LoadString(captionId);
}

CPropertySheet::CPropertySheet(LPCTSTR caption, CWnd* parent, UINT selectPage) : m_caption(caption), m_start(int(selectPage))
{
    m_pParentWnd = parent;
}

CPropertySheet::~CPropertySheet()
{
    // Done here, while the object is still a CPropertySheet, because a base class destructor could
    // no longer reach overrides such as PostNcDestroy.
    if (m_hWnd)
        DestroyWindow();
    for (CPropertyPage* page : m_pages) {
        // A page may be listed in several sheets but have its window in another one, whose link
        // must be left alone.
        if (page->m_sheet == this)
            page->m_sheet = nullptr;
        Unlist(page);
    }
}

void CPropertySheet::Unlist(CPropertyPage* page)
{
    auto& lists = page->m_lists;
    if (auto it = std::find(lists.begin(), lists.end(), this); it != lists.end())
        lists.erase(it);
}

void CPropertySheet::PostNcDestroy()
{
    // The pages' windows went with the sheet's; they may be shown again in a new sheet.
    for (CPropertyPage* page : m_pages) {
        page->m_firstSetActive = true;
        page->m_sheet = nullptr;
    }
    // -1 means no page is shown. The page list is kept, so the same sheet can be built again.
    m_active = -1;
    m_tabs = nullptr;
}

// Called from the page's destructor, so it must not call the page's virtual methods or show it. It
// loops because a page can be listed more than once. With page 2 active, forgetting page 0 makes
// the active index 1, so it still names the same page; forgetting the active page leaves none
// shown.
void CPropertySheet::ForgetPage(CPropertyPage* page)
{
    Unlist(page);
    if (page->m_sheet == this)
        page->m_sheet = nullptr;
    for (int index; (index = GetPageIndex(page)) >= 0;) {
        m_pages.erase(m_pages.begin() + index);
        if (m_active == index)
            m_active = -1;
        else if (m_active > index)
            --m_active;
        if (CTabCtrl* tabs = Tabs())
            tabs->DeleteItem(index);
    }
}

HWND CPropertySheet::InitialFocus() const
{
    if (CPropertyPage* page = GetPage(m_active); page && page->m_hWnd) {
        if (HWND first = GetNextDlgTabItem(page->m_hWnd, nullptr, FALSE))
            return first;
    }
    return CDialog::InitialFocus();
}

void CPropertySheet::AddPage(CPropertyPage* page)
{
    if (!page)
        return;
    m_pages.push_back(page);
    // The page list may hold duplicates, but a page records each sheet only once, so that Unlist
    // removes the link in one go.
    if (std::find(page->m_lists.begin(), page->m_lists.end(), this) == page->m_lists.end())
        page->m_lists.push_back(this);
    if (!m_hWnd)
        return;
    if (CTabCtrl* tabs = Tabs())
        tabs->InsertItem(tabs->GetItemCount(), page->GetTabTitle());
    // Taken when no page is shown, for example in a sheet built empty.
    if (m_active < 0)
        ShowPage(int(m_pages.size()) - 1);
}

void CPropertySheet::RemovePage(CPropertyPage* page)
{
    const int index = GetPageIndex(page);
    if (index >= 0)
        RemovePage(index);
}

// Unlike ForgetPage, the page lives on and is reset so that it can be added again. With three
// pages and page 1 active, page 2 is shown first, then the removal shifts the active index back to
// 1.
void CPropertySheet::RemovePage(int index)
{
    if (index < 0 || index >= int(m_pages.size()))
        return;
    CPropertyPage* page = m_pages[std::size_t(index)];
    if (m_hWnd && index == m_active) {
        // The sheet moves to a neighbour before the page goes.
        const int next = index + 1 < int(m_pages.size()) ? index + 1 : index - 1;
        // The neighbour may refuse to show; the index then still names the removed page and is set
        // to -1 further down.
        if (next >= 0)
            ShowPage(next);
    }
    if (page->m_hWnd)
        page->DestroyWindow();
    page->m_sheet = nullptr;
    page->m_firstSetActive = true;
    m_pages.erase(m_pages.begin() + index);
    // Another entry for the same page may remain, and then the sheet must still hear of the page's
    // end.
    if (GetPageIndex(page) < 0)
        Unlist(page);
    if (m_active > index)
        --m_active;
    else if (m_active == index)
        m_active = -1;
    if (CTabCtrl* tabs = Tabs()) {
        tabs->DeleteItem(index);
        if (m_active >= 0)
            tabs->SetCurSel(m_active);
    }
}

CPropertyPage* CPropertySheet::GetPage(int index) const
{
    return index >= 0 && index < int(m_pages.size()) ? m_pages[std::size_t(index)] : nullptr;
}

int CPropertySheet::GetPageIndex(CPropertyPage* page) const
{
    auto it = std::find(m_pages.begin(), m_pages.end(), page);
    return it == m_pages.end() ? -1 : int(it - m_pages.begin());
}

// Before the window exists, the answer is the page the sheet is set to start on.
CPropertyPage* CPropertySheet::GetActivePage() const
{
    return m_hWnd ? GetPage(m_active) : GetPage(m_start);
}

// Null in a wizard, which gets no tab control, and before Build has made one, so callers have to
// test the result.
CTabCtrl* CPropertySheet::Tabs() const
{
    return m_tabs && IsWindow(m_tabs->m_hWnd) ? m_tabs : nullptr;
}

CTabCtrl* CPropertySheet::GetTabControl() const
{
    return Tabs();
}

BOOL CPropertySheet::SetActivePage(int index)
{
    if (index < 0 || index >= int(m_pages.size()))
        return FALSE;
    // Without a window the index is only stored for Build, and no page is asked.
    if (!m_hWnd) {
        m_start = index;
        return TRUE;
    }
    return ChangePage(index) ? TRUE : FALSE;
}

BOOL CPropertySheet::SetActivePage(CPropertyPage* page)
{
    return SetActivePage(GetPageIndex(page));
}

void CPropertySheet::SetTitle(LPCTSTR title, UINT)
{
    m_caption = title ? title : "";
    if (m_hWnd && !(GetStyle() & WS_CHILD))
        SetWindowText(m_caption);
}

// The polite way to switch: the current page may refuse through OnKillActive. ShowPage alone skips
// that question, so it suits callers that have already asked or have no page to ask.
bool CPropertySheet::ChangePage(int index)
{
    if (index == m_active)
        return true;
    if (!MayLeavePage())
        return false;
    return ShowPage(index);
}

bool CPropertySheet::MayLeavePage()
{
    CPropertyPage* current = GetPage(m_active);
    // A page without a window has no controls to check and cannot object.
    return !current || !current->m_hWnd || current->OnKillActive();
}

// Creates the page if needed and asks it to become active before anything on screen changes. A
// failure up to that point leaves the old page shown and m_active as it was, which callers rely on
// to recover.
bool CPropertySheet::ShowPage(int index)
{
    CPropertyPage* page = GetPage(index);
    if (!page)
        return false;
    if (!page->m_hWnd) {
        if (!page->CreatePage(this, m_pageRect))
            return false;
        // In tab order the page comes before the sheet's buttons.
        if (HWND first = ::GetDlgItem(m_hWnd, IsWizard() ? int(ID_WIZBACK) : int(IDOK)))
            ::SetWindowPos(page->m_hWnd, first, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    if (!page->OnSetActive())
        return false;
    CPropertyPage* old = GetPage(m_active);
    // Looked up before the old page is hidden, since hiding a window can take the focus away from
    // it.
    const HWND focus = ::GetFocus();
    const bool focusInOld = old && old != page && old->m_hWnd && focus && (focus == old->m_hWnd || ::IsChild(old->m_hWnd, focus));
    m_active = index;
    if (old && old != page && old->m_hWnd)
        old->ShowWindow(SW_HIDE);
    page->ShowWindow(SW_SHOWNA);
    // The focus that was on the page left goes to the new page's first control (or, on a page
    // without any, to the sheet's default button).
    if (focusInOld || (!::GetFocus() && GetTopLevelParent() && ::GetActiveWindow() == GetTopLevelParent()->m_hWnd)) {
        HWND target = GetNextDlgTabItem(page->m_hWnd, nullptr, FALSE);
        if (!target) {
            const DWORD def = GetDefID();
            HWND button = HIWORD(def) == DC_HASDEFID ? ::GetDlgItem(m_hWnd, LOWORD(def)) : nullptr;
            target = button && ::IsWindowVisible(button) && ::IsWindowEnabled(button) ? button : GetNextDlgTabItem(m_hWnd, nullptr, FALSE);
        }
        GotoDlgItem(target);
    }
    // Keeps the tab row in step when the change came from a key or from code and not from a click
    // on a tab.
    if (CTabCtrl* tabs = Tabs())
        tabs->SetCurSel(index);
    // Applies the last flags again, including any that the page set in OnSetActive, and with them
    // the default button.
    if (IsWizard())
        SetWizardButtons(m_wizardButtons);
    return true;
}

// Sizes the client area for the widest and the tallest page, then grows it by the frame. With a
// 200 by 100 page, a text height of 13 and three buttons, a modal tabbed sheet has its page at
// 12,32 and a client area of 251 by 174: the buttons need more width than the 224 the page asks
// for.
void CPropertySheet::Layout(DWORD style, DWORD exStyle, bool modal, RECT& window)
{
    SIZE page{0, 0};
    for (CPropertyPage* p : m_pages) {
        const SIZE s = p->TemplateSize();
        page.cx = std::max(page.cx, s.cx);
        page.cy = std::max(page.cy, s.cy);
    }
    int width = 0, height = 0;
    if (IsWizard()) {
        m_pageRect = RECT{7, 7, 7 + page.cx, 7 + page.cy};
        width = std::max<int>(page.cx + 14, 3 * kButtonWidth + 2 * kGap + 14);
        // From the top: margin, page, gap and separator, then the buttons and the bottom margin.
        // The fixed numbers have to match the positions MakeButtons counts up from the bottom
        // edge.
        height = page.cy + 7 + 7 + 1 + 8 + kButtonHeight + 7;
    } else {
        const int m = Margin(modal);
        const int row = TextMeasure::For(Look::GuiFont()).height + 8;
        m_pageRect = RECT{m + 1 + kPad, m + row + kPad, m + 1 + kPad + page.cx, m + row + kPad + page.cy};
        width = page.cx + 2 + 2 * kPad + 2 * m;
        height = row + page.cy + 1 + 2 * kPad + 2 * m;
        if (modal) {
            const int buttons = (m_psh.dwFlags & PSH_NOAPPLYNOW) ? 2 : 3;
            width = std::max(width, buttons * kButtonWidth + (buttons - 1) * kGap + 2 * m);
            height += kButtonHeight + m;
        }
    }
    window = RECT{0, 0, width, height};
    AdjustWindowRectEx(&window, style, FALSE, exStyle);
}

// Places the buttons by counting back from the client's right and bottom edges, so it relies on
// the size Layout chose. A modeless tabbed sheet gets none.
void CPropertySheet::MakeButtons(bool modal)
{
    RECT client{};
    GetClientRect(&client);
    const int y = client.bottom - 7 - kButtonHeight;
    if (IsWizard()) {
        const int sepY = y - 8;
        auto* line = new CStatic;
        line->m_autoDelete = true;
        line->Create("", WS_CHILD | WS_VISIBLE | SS_ETCHEDHORZ, RECT{7, sepY, client.right - 7, sepY + 1}, this, 0xFFFF);
        int x = client.right - 7 - kButtonWidth;
        MakeButton(this, IDCANCEL, "Cancel", RECT{x, y, x + kButtonWidth, y + kButtonHeight});
        x -= kGap + kButtonWidth;
        MakeButton(this, ID_WIZNEXT, "&Next >", RECT{x, y, x + kButtonWidth, y + kButtonHeight}, BS_DEFPUSHBUTTON);
        // Next and Finish share one place, and SetWizardButtons shows one of them at a time. In a
        // client area 264 wide, Cancel starts at 182, both of these at 101 and Back at 26,
        // touching them.
        MakeButton(this, ID_WIZFINISH, m_finishText.IsEmpty() ? "Finish" : m_finishText.c_str(), RECT{x, y, x + kButtonWidth, y + kButtonHeight});
        x -= kButtonWidth;
        MakeButton(this, ID_WIZBACK, "< &Back", RECT{x, y, x + kButtonWidth, y + kButtonHeight});
        // Back comes first in the tab order.
        if (HWND back = ::GetDlgItem(m_hWnd, int(ID_WIZBACK)))
            ::SetWindowPos(back, ::GetDlgItem(m_hWnd, IDCANCEL), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        ::SetWindowPos(::GetDlgItem(m_hWnd, IDCANCEL), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        return;
    }
    if (!modal)
        return;
    int x = client.right - 7 - kButtonWidth;
    std::vector<std::pair<UINT, const char*>> buttons;
    buttons.push_back({IDOK, "OK"});
    buttons.push_back({IDCANCEL, "Cancel"});
    if (!(m_psh.dwFlags & PSH_NOAPPLYNOW))
        buttons.push_back({ID_APPLY_NOW, "&Apply"});
    // Steps back to the first button's place so that the row ends at the right margin: with three
    // buttons in a width of 251 they start at 7, 88 and 169.
    x -= int(buttons.size() - 1) * (kButtonWidth + kGap);
    for (const auto& [id, text] : buttons) {
        CButton* button = MakeButton(this, id, text, RECT{x, y, x + kButtonWidth, y + kButtonHeight}, id == IDOK ? BS_DEFPUSHBUTTON : 0);
        // Nothing has changed yet; PageModified enables it once a page reports a change.
        if (button && id == ID_APPLY_NOW)
            button->EnableWindow(FALSE);
        x += kButtonWidth + kGap;
    }
}

// The order matters: Layout must set the page rectangle before the tab control is sized around it,
// and the buttons must exist before ShowPage, which inserts the page ahead of them in the tab
// order.
BOOL CPropertySheet::Build(HWND parent, DWORD style, DWORD exStyle, bool modal)
{
    m_modalSheet = modal;
    RECT window{};
    Layout(style, exStyle, modal, window);
    const int w = window.right - window.left, h = window.bottom - window.top;
    int x = 0, y = 0;
    if (!(style & WS_CHILD)) {
        RECT over{};
        if (parent && ::IsWindowVisible(parent))
            ::GetWindowRect(parent, &over);
        else
            over = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        // Centres the sheet over the visible parent or else the screen: a sheet 400 wide over a
        // parent 1000 wide starts 300 in from its left.
        x = over.left + (over.right - over.left - w) / 2;
        y = over.top + (over.bottom - over.top - h) / 2;
    }
    // Created hidden, so the user does not see it being filled. WS_EX_CONTROLPARENT lets the Tab
    // key move into the controls of the page windows.
    if (!CreateEx(exStyle | WS_EX_CONTROLPARENT, nullptr, m_caption, style & ~WS_VISIBLE, x, y, w, h, parent, 0))
        return FALSE;
    if (!IsWizard()) {
        RECT client{};
        GetClientRect(&client);
        const int m = Margin(modal);
        auto* tabs = new CTabCtrl;
        tabs->m_autoDelete = true;
        // Around the page that Layout placed under the row of tabs.
        const RECT r{m, m, client.right - m, m_pageRect.bottom + kPad + 1};
        if (tabs->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, r, this, AFX_IDC_TAB_CONTROL)) {
            m_tabs = tabs;
            for (CPropertyPage* page : m_pages)
                tabs->InsertItem(tabs->GetItemCount(), page->GetTabTitle());
        }
    }
    MakeButtons(modal);
    // An out-of-range start page falls to the nearest valid one; with no pages the result is 0 and
    // is not used.
    const int start = std::clamp(m_start, 0, std::max(0, int(m_pages.size()) - 1));
    if (!m_pages.empty() && !ShowPage(start)) {
        // A page that refuses to show first gives way to the next that will.
        for (int i = 0; i < int(m_pages.size()) && m_active < 0; ++i)
            ShowPage(i);
    }
    return TRUE;
}

INT_PTR CPropertySheet::DoModal()
{
    const HWND owner = ModalOwner();
    const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    if (!Build(owner, style, WS_EX_DLGMODALFRAME, true))
        return -1;
    return RunModal(owner);
}

BOOL CPropertySheet::Create(CWnd* parent, DWORD style, DWORD exStyle)
{
    if (m_hWnd)
        return FALSE;
    // The value -1 asks for the default style of a visible popup; a sheet given any other style
    // without WS_VISIBLE stays hidden until the caller shows it.
    if (style == DWORD(-1))
        style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE;
    if (parent)
        m_pParentWnd = parent;
    HWND host = parent ? parent->m_hWnd : nullptr;
    // A top-level sheet without a parent is given the application's main window as its host, if
    // there is one.
    if (!(style & WS_CHILD) && !host) {
        if (CWnd* main = AfxGetMainWnd())
            host = main->m_hWnd;
    }
    if (!Build(host, style, exStyle, false))
        return FALSE;
    if (style & WS_VISIBLE)
        ShowWindow((style & WS_CHILD) ? SW_SHOWNA : SW_SHOW);
    return TRUE;
}

// The flags are stored even without a window and take effect when ShowPage applies them.
void CPropertySheet::SetWizardButtons(DWORD flags)
{
    m_wizardButtons = flags;
    if (!m_hWnd || !IsWizard())
        return;
    // PSWIZB_DISABLEDFINISH also swaps Next for Finish, but only PSWIZB_FINISH enables it.
    const bool finish = (flags & (PSWIZB_FINISH | PSWIZB_DISABLEDFINISH)) != 0;
    HWND back = ::GetDlgItem(m_hWnd, int(ID_WIZBACK));
    HWND next = ::GetDlgItem(m_hWnd, int(ID_WIZNEXT));
    HWND done = ::GetDlgItem(m_hWnd, int(ID_WIZFINISH));
    if (back)
        ::EnableWindow(back, (flags & PSWIZB_BACK) ? TRUE : FALSE);
    if (next) {
        ::ShowWindow(next, finish ? SW_HIDE : SW_SHOWNA);
        ::EnableWindow(next, (flags & PSWIZB_NEXT) ? TRUE : FALSE);
    }
    if (done) {
        ::ShowWindow(done, finish ? SW_SHOWNA : SW_HIDE);
        ::EnableWindow(done, (flags & PSWIZB_FINISH) ? TRUE : FALSE);
    }
    SetDefID(finish ? ID_WIZFINISH : ID_WIZNEXT);
}

void CPropertySheet::SetFinishText(LPCTSTR text)
{
    m_finishText = text ? text : "";
    if (HWND done = m_hWnd ? ::GetDlgItem(m_hWnd, int(ID_WIZFINISH)) : nullptr)
        ::SetWindowText(done, m_finishText);
    // Keeps Back as it was and replaces Next by an enabled Finish.
    SetWizardButtons(PSWIZB_FINISH | (m_wizardButtons & PSWIZB_BACK));
}

void CPropertySheet::PressButton(int button)
{
    // Indexed by the PSBTN_ values, so the order must follow theirs.
    static const UINT ids[] = {ID_WIZBACK, ID_WIZNEXT, ID_WIZFINISH, IDOK, ID_APPLY_NOW, IDCANCEL, UINT(IDHELP)};
    if (button < 0 || button > PSBTN_HELP || !m_hWnd)
        return;
    // Posted and not sent, so a page may press a button from its own handler and finish that
    // handler before the sheet acts or closes.
    PostMessage(WM_COMMAND, MAKEWPARAM(ids[button], BN_CLICKED), 0);
}

// Looks at every page again, so one page clearing its flag does not grey Apply while another still
// has changes.
void CPropertySheet::PageModified()
{
    bool any = false;
    for (CPropertyPage* page : m_pages)
        any = any || page->m_modified;
    if (HWND apply = m_hWnd ? ::GetDlgItem(m_hWnd, int(ID_APPLY_NOW)) : nullptr)
        ::EnableWindow(apply, any ? TRUE : FALSE);
}

void CPropertySheet::CancelToClose()
{
    if (!m_hWnd)
        return;
    if (IsWizard()) {
        if (HWND cancel = ::GetDlgItem(m_hWnd, IDCANCEL)) {
            ::SetWindowText(cancel, "Close");
            ::EnableWindow(cancel, FALSE);
        }
        return;
    }
    if (HWND ok = ::GetDlgItem(m_hWnd, IDOK))
        ::SetWindowText(ok, "Close");
    if (HWND cancel = ::GetDlgItem(m_hWnd, IDCANCEL))
        ::EnableWindow(cancel, FALSE);
}

// Checks the current page first, then applies each page that was ever shown. A refusal keeps the
// sheet open, though pages earlier in the list have already taken their changes.
void CPropertySheet::Ok(bool close)
{
    const HWND self = m_hWnd;
    if (!MayLeavePage())
        return;
    for (CPropertyPage* page : m_pages) {
        if (page->m_hWnd && !page->OnApply())
            return;
        // A page's handler may destroy the sheet's window; the handle copied above is used to
        // notice that and stop.
        if (!IsWindow(self))
            return;
    }
    // The pages have normally cleared their flags by now, so this greys Apply when the sheet stays
    // open.
    PageModified();
    if (close)
        EndDialog(IDOK);
}

// Only the current page can object, but each page with a window is told to reset, including those
// hidden behind it.
void CPropertySheet::Cancel()
{
    const HWND self = m_hWnd;
    if (CPropertyPage* current = GetPage(m_active); current && current->m_hWnd && !current->OnQueryCancel())
        return;
    for (CPropertyPage* page : m_pages) {
        if (page->m_hWnd)
            page->OnReset();
        if (!IsWindow(self))
            return;
    }
    EndDialog(IDCANCEL);
}

void CPropertySheet::WizardStep(bool forward)
{
    CPropertyPage* current = GetPage(m_active);
    if (!current)
        return;
    const LRESULT target = forward ? current->OnWizardNext() : current->OnWizardBack();
    // The handler may have closed the sheet itself, and then there is nowhere to go.
    if (target == -1 || !m_hWnd)
        return;
    int index = m_active + (forward ? 1 : -1);
    // A template id replaces the neighbour by the page made from that template; if no page
    // matches, the index stays -1 and the wizard does not move. The page found is still subject to
    // OnKillActive through ChangePage.
    if (target != 0) {
        index = -1;
        for (int i = 0; i < int(m_pages.size()); ++i) {
            if (m_pages[std::size_t(i)]->TemplateId() == UINT(target))
                index = i;
        }
    }
    if (index < 0 || index >= int(m_pages.size()))
        return;
    ChangePage(index);
}

// Asks only OnWizardFinish: neither OnKillActive nor OnApply runs on this path, so a last page
// that needs its controls read must do so in that handler.
void CPropertySheet::WizardFinish()
{
    CPropertyPage* current = GetPage(m_active);
    if (current && !current->OnWizardFinish())
        return;
    EndDialog(ID_WIZFINISH);
}

BOOL CPropertySheet::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    if (code == BN_CLICKED) {
        switch (id) {
        case IDOK:
            // In a modeless tabbed sheet, which has no OK button, the command is swallowed without
            // effect, so Enter does not close it.
            if (m_modalSheet || IsWizard())
                Ok(true);
            return TRUE;
        case IDCANCEL:
            // Escape in a sheet without buttons (a modeless one) has nothing to cancel.
            if (m_modalSheet || IsWizard() || ::GetDlgItem(m_hWnd, IDCANCEL))
                Cancel();
            return TRUE;
        case ID_APPLY_NOW:
            Ok(false);
            return TRUE;
        case ID_WIZBACK:
            WizardStep(false);
            return TRUE;
        case ID_WIZNEXT:
            WizardStep(true);
            return TRUE;
        case ID_WIZFINISH:
            WizardFinish();
            return TRUE;
        default:
            break;
        }
    }
    return CDialog::OnCommand(wParam, lParam);
}

BOOL CPropertySheet::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == WM_NOTIFY) {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        // Other controls send WM_NOTIFY too, so both the id and the sending window are checked
        // before the codes are read as tab codes.
        if (header && header->idFrom == AFX_IDC_TAB_CONTROL && Tabs() && header->hwndFrom == Tabs()->m_hWnd) {
            if (header->code == TCN_SELCHANGING) {
                // The page being left may refuse.
                *result = MayLeavePage() ? FALSE : TRUE;
                return TRUE;
            }
            if (header->code == TCN_SELCHANGE) {
                const int index = Tabs()->GetCurSel();
                // The old page already agreed at TCN_SELCHANGING, so it is not asked twice. The
                // tab control has moved its selection by now, and if the new page refuses, the
                // selection is put back. Tabs is tested again because the page's handler may have
                // closed the sheet.
                if (!ShowPage(index) && Tabs())
                    Tabs()->SetCurSel(m_active);
                *result = 0;
                return TRUE;
            }
        }
    }
    return CDialog::OnWndMsg(message, wParam, lParam, result);
}

BOOL CPropertySheet::PreTranslateMessage(MSG* msg)
{
    // Ctrl+Tab and Ctrl+Page Down move to the next page, with Shift or Page Up back.
    if (msg->message == WM_KEYDOWN && !IsWizard() && GetKeyState(VK_CONTROL) < 0 &&
        (msg->wParam == VK_TAB || msg->wParam == VK_NEXT || msg->wParam == VK_PRIOR) &&
        (msg->hwnd == m_hWnd || ::IsChild(m_hWnd, msg->hwnd)) && !m_pages.empty()) {
        const bool back = msg->wParam == VK_PRIOR || (msg->wParam == VK_TAB && GetKeyState(VK_SHIFT) < 0);
        const int n = int(m_pages.size());
        // Going back adds n - 1 instead of subtracting 1, so the remainder does not turn negative:
        // from page 0 of 3 it gives 2.
        ChangePage((m_active + (back ? n - 1 : 1)) % n);
        // The key is used up even when the page refuses to be left, so the focused control does
        // not see it.
        return TRUE;
    }
    return CDialog::PreTranslateMessage(msg);
}
