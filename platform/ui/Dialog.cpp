/*
 * Builds dialogs from templates and runs them, modal or modeless. Creation converts the template's
 * dialog units to pixels with the font's base units, makes the window and its controls, and sends
 * WM_INITDIALOG, whose default handler loads the controls through UpdateData. A modal dialog is
 * then shown and kept in a CModalLoop until EndDialog stores the result and ends the loop; only
 * afterwards is the window destroyed. m_modal, m_ended and m_loop carry this state between
 * creation, loop and handlers, and since a handler may end or destroy the dialog at many points,
 * they and the window handle are tested again after calls that run handlers.
 */
#include "ui/Dialog.h"

#include "display/Display.h"
#include "gfx/DC.h"
#include "ui/Activation.h"
#include "ui/AdjustWindowRect.h"
#include "ui/Button.h"
#include "ui/ComboBox.h"
#include "ui/ControlLook.h"
#include "ui/DataExchange.h"
#include "ui/DialogItems.h"
#include "ui/DialogTemplate.h"
#include "ui/DialogUnits.h"
#include "ui/Edit.h"
#include "ui/ListBox.h"
#include "ui/ModalAutomation.h"
#include "ui/ModalLoop.h"
#include "ui/ProgressCtrl.h"
#include "ui/WindowText.h"
#include "ui/ScrollBarCtrl.h"
#include "ui/SliderCtrl.h"
#include "ui/Static.h"
#include "ui/TabCtrl.h"
#include "ui/TreeCtrl.h"
#include "ui/WinApp.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <strings.h>

namespace {

// Posted to a modal dialog once it is up, for the automation to answer it.
constexpr UINT kAutomateMessage = 0x03E0;

// A null, hidden or minimized window has no useful place on the screen, so the whole screen stands
// in for it and centring still works.
RECT ScreenRectOf(HWND hwnd)
{
    RECT r{};
    if (hwnd && ::IsWindowVisible(hwnd) && !IsIconic(hwnd))
        GetWindowRect(hwnd, &r);
    else
        r = GetDisplay().ScreenRect();
    return r;
}

}  // namespace

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_MESSAGE(WM_INITDIALOG, HandleInitDialog)
    ON_COMMAND(IDOK, OnOK)
    ON_COMMAND(IDCANCEL, OnCancel)
    ON_WM_DRAWITEM()
    ON_WM_MEASUREITEM()
END_MESSAGE_MAP()

CDialog::CDialog() = default;

CDialog::CDialog(UINT templateId, CWnd* parent)
    : m_nIDHelp(templateId), m_lpszTemplateName(MAKEINTRESOURCE(templateId)), m_pParentWnd(parent), m_templateId(templateId)
{
}

CDialog::CDialog(LPCTSTR templateName, CWnd* parent) : m_lpszTemplateName(templateName), m_pParentWnd(parent)
{
    // The name can be a number packed into a pointer. Only then is there an id to record; a real
    // string leaves m_templateId as it was.
    if (templateName && IS_INTRESOURCE(templateName)) {
        m_templateId = UINT(reinterpret_cast<uintptr_t>(templateName));
        m_nIDHelp = m_templateId;
    }
}

CDialog::~CDialog()
{
    // m_loop points to a loop on RunModal's stack. Ending it with -1 stops it from waiting for a
    // dialog object that is going away.
    if (m_loop)
        m_loop->End(-1);
}

// A template handed over directly takes precedence over the name. A failed lookup is reported on
// stderr and returns null, which DoModal turns into -1 and Create into FALSE.
const DialogTemplate* CDialog::Template() const
{
    if (m_template)
        return m_template;
    if (!m_lpszTemplateName)
        return nullptr;
    const DialogTemplate* found = FindDialogTemplate(nullptr, m_lpszTemplateName);
    if (!found) {
        if (IS_INTRESOURCE(m_lpszTemplateName))
            fprintf(stderr, "kestrin: no dialog template %u\n", unsigned(reinterpret_cast<uintptr_t>(m_lpszTemplateName)));
        else
            fprintf(stderr, "kestrin: no dialog template \"%s\"\n", m_lpszTemplateName);
    }
    return found;
}

HWND CDialog::InitialFocus() const
{
    return GetNextDlgTabItem(m_hWnd, nullptr, FALSE);
}

HWND CDialog::ModalOwner() const
{
    CWnd* parent = m_pParentWnd ? m_pParentWnd : AfxGetMainWnd();
    HWND owner = parent ? parent->m_hWnd : nullptr;
    // A child window cannot own a dialog, so the search climbs to the top-level window that
    // contains it.
    while (owner && (GetWindowStyle(owner) & WS_CHILD))
        owner = ::GetParent(owner);
    return owner && IsWindow(owner) ? owner : nullptr;
}

// Creates the window, its controls and the initial state, but leaves the window hidden. On failure
// a window may already exist, with m_hWnd still set; DoModal destroys it in that case.
BOOL CDialog::CreateFromTemplate(const DialogTemplate& t, HWND parent, Shape shape)
{
    // WS_VISIBLE is held back so that the user does not see the window before its controls exist
    // and WM_INITDIALOG has filled them. The callers show it later.
    DWORD style = t.style & ~WS_VISIBLE;
    // A modal dialog must be a top-level popup whatever its template says, while a page becomes a
    // child without caption or borders.
    if (shape == Shape::Modal)
        style = (style & ~WS_CHILD) | WS_POPUP;
    else if (shape == Shape::Page)
        style = (style & ~(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_DLGFRAME | WS_BORDER)) | WS_CHILD;
    const bool child = (style & WS_CHILD) != 0;
    if (child && !parent)
        return FALSE;
    const char* face = t.fontFace && *t.fontFace ? t.fontFace : "MS Sans Serif";
    const int points = t.pointSize ? t.pointSize : 8;
    m_font.DeleteObject();
    // CreatePointFont takes tenths of a point, so 8 points are passed as 80. The font must come
    // first: the base units are measured from it, and the rectangle below is scaled by them.
    m_font.CreatePointFont(points * 10, face);
    m_base = DialogBaseUnits(static_cast<HFONT>(m_font));
    RECT rect = DialogUnitsToPixels(RECT{t.x, t.y, t.x + t.cx, t.y + t.cy}, m_base);
    if (shape == Shape::Page)
        rect = RECT{0, 0, rect.right - rect.left, rect.bottom - rect.top};
    if (child) {
        AdjustWindowRectEx(&rect, style, FALSE, t.exStyle);
        // Adding the frame moves the top left corner outwards, and this shift puts it back at the
        // template's position. With x at 10 pixels and a 1 pixel border, 10..110 grows to 9..111,
        // dx is 1, and the result is 10..112.
        const int dx = DialogXToPixels(t.x, m_base.cx) - rect.left, dy = DialogYToPixels(t.y, m_base.cy) - rect.top;
        rect = RECT{rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy};
    } else {
        rect = RECT{0, 0, rect.right - rect.left, rect.bottom - rect.top};
        // The template gives the client size, so the frame is added before centring; otherwise the
        // outer size would be wrong. A 300 wide window over an owner spanning 0..800 gets x = 250.
        AdjustWindowRectEx(&rect, style, FALSE, t.exStyle);
        // Centred over the owner; CenterWindow may move it again.
        const RECT over = ScreenRectOf(parent);
        const int w = rect.right - rect.left, h = rect.bottom - rect.top;
        const int x = over.left + (over.right - over.left - w) / 2, y = over.top + (over.bottom - over.top - h) / 2;
        rect = RECT{x, y, x + w, y + h};
    }
    // This style lets Tab navigation in the outer dialog step into the controls of a child dialog.
    const DWORD exStyle = t.exStyle | (child ? DWORD(WS_EX_CONTROLPARENT) : 0u);
    if (!CreateEx(exStyle, nullptr, t.caption ? t.caption : "", style, rect.left, rect.top, rect.right - rect.left,
                  rect.bottom - rect.top, parent, 0))
        return FALSE;
    // Kept in a local because the WM_INITDIALOG handler may destroy the window; the last line then
    // reports failure for the old handle.
    const HWND self = m_hWnd;
    if (!CreateDialogItems(this, t, m_base, static_cast<HFONT>(m_font.m_hObject)))
        return FALSE;
    const HWND first = GetNextDlgTabItem(self, nullptr, FALSE);
    // A nonzero answer asks for the default focus, which the callers set once the window is shown.
    // Zero means the handler has placed the focus itself.
    m_initFocus = ::SendMessage(self, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), 0) != 0;
    return IsWindow(self);
}

INT_PTR CDialog::DoModal()
{
    const DialogTemplate* t = Template();
    if (!t)
        return -1;
    const HWND owner = ModalOwner();
    // All three are set before creation because OnInitDialog may already call EndDialog. m_modal
    // then keeps the window from being destroyed on the spot, and the stored result survives until
    // RunModal reads it.
    m_modal = true;
    m_ended = false;
    m_result = IDCANCEL;
    if (!CreateFromTemplate(*t, owner, Shape::Modal)) {
        m_modal = false;
        if (m_hWnd)
            DestroyWindow();
        return -1;
    }
    return RunModal(owner);
}

INT_PTR CDialog::RunModal(HWND owner)
{
    const HWND self = m_hWnd;
    m_modal = true;
    INT_PTR result = m_result;
    // A dialog that ended during its initialization is not shown at all; its result is returned
    // and its window destroyed below.
    if (!m_ended && IsWindow(self)) {
        // The desktop learns it before the box shows, so that its manager keeps it over its owner.
        if (owner)
            GetDisplay().SetSurfaceModal(self, true);
        ::ShowWindow(self, SW_SHOW);
        if (m_initFocus && IsWindow(self)) {
            if (HWND first = InitialFocus())
                GotoDlgItem(first);
        }
        CModalLoop loop(owner);
        m_loop = &loop;
        if (ModalIsAutomated())
            ::PostMessage(self, kAutomateMessage, 0, 0);
        // Showing the window or moving the focus runs handlers that may call EndDialog while
        // m_loop is still null. No loop is told to end then, so m_ended must be checked before
        // entering one.
        const int ran = m_ended ? m_result : loop.Run(self);
        if (IsWindow(self))
            m_loop = nullptr;
        // A result given to EndDialog wins; the loop's own return value counts only when it
        // stopped for another reason.
        result = m_ended ? m_result : ran;
    }
    m_loop = nullptr;
    m_modal = false;
    // EndDialog leaves a modal window standing, so its handlers can finish, and it is destroyed
    // here once the loop has returned.
    if (IsWindow(self))
        ::DestroyWindow(self);
    // Activation goes back to the owner only if it can take input; an owner that is hidden,
    // disabled or gone is passed over.
    if (owner && IsWindow(owner) && ::IsWindowVisible(owner) && ::IsWindowEnabled(owner))
        ::SetActiveWindow(owner);
    return result;
}

BOOL CDialog::Create(UINT templateId, CWnd* parent)
{
    m_templateId = templateId;
    // A help id that is already set is kept.
    if (!m_nIDHelp)
        m_nIDHelp = templateId;
    m_lpszTemplateName = MAKEINTRESOURCE(templateId);
    return Create(m_lpszTemplateName, parent);
}

BOOL CDialog::Create(LPCTSTR templateName, CWnd* parent)
{
    m_lpszTemplateName = templateName;
    if (templateName && IS_INTRESOURCE(templateName) && !m_templateId)
        m_templateId = UINT(reinterpret_cast<uintptr_t>(templateName));
    const DialogTemplate* t = Template();
    return t ? CreateIndirect(t, parent) : FALSE;
}

BOOL CDialog::CreateIndirect(const DialogTemplate* t, CWnd* parent)
{
    // An object holds one window at a time, so a second creation is refused while the first window
    // exists.
    if (!t || m_hWnd)
        return FALSE;
    m_template = t;
    if (parent)
        m_pParentWnd = parent;
    // A popup without a parent is owned by the main window. A child gets no such substitute, and
    // CreateFromTemplate refuses it without a parent.
    CWnd* host = parent ? parent : ((t->style & WS_CHILD) ? nullptr : AfxGetMainWnd());
    m_modal = false;
    m_ended = false;
    if (!CreateFromTemplate(*t, host ? host->m_hWnd : nullptr, Shape::AsTemplate))
        return FALSE;
    // Creation dropped WS_VISIBLE, so the template's wish is honoured here. A template without it
    // stays hidden until the caller shows the dialog, and a child is shown without being
    // activated.
    if (t->style & WS_VISIBLE) {
        ::ShowWindow(m_hWnd, (t->style & WS_CHILD) ? SW_SHOWNA : SW_SHOW);
        if (m_initFocus && !(t->style & WS_CHILD)) {
            if (HWND first = GetNextDlgTabItem(m_hWnd, nullptr, FALSE))
                GotoDlgItem(first);
        }
    }
    return TRUE;
}

// Nothing is created yet: DoModal finds the template later through Template(). Only the pointer is
// kept, so the template must live until then.
BOOL CDialog::InitModalIndirect(const DialogTemplate* t, CWnd* parent)
{
    m_template = t;
    if (parent)
        m_pParentWnd = parent;
    return t != nullptr;
}

// In a running loop only the loop is told to stop, and RunModal destroys the window. Before the
// loop, m_modal prevents destruction and RunModal notices m_ended. A modeless top-level dialog is
// destroyed at once, while a child page only records the result.
void CDialog::EndDialog(int result)
{
    m_result = result;
    m_ended = true;
    if (m_loop) {
        m_loop->End(result);
        return;
    }
    if (!m_modal && m_hWnd && !(GetStyle() & WS_CHILD))
        DestroyWindow();
}

BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;
}

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM)
{
    return OnInitDialog();
}

void CDialog::OnOK()
{
    // When a check fails the user has already been told and the focus is on the faulty control, so
    // the dialog just stays open.
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

void CDialog::DoDataExchange(CDataExchange*)
{
}

// Fail leaves DoDataExchange by throwing, which skips the remaining fields; values saved before
// that point keep their new contents. The exception comes as a pointer and is released with
// Delete. Other exceptions pass through to the caller.
BOOL CDialog::UpdateData(BOOL saveAndValidate)
{
    CDataExchange dx(this, saveAndValidate);
    try {
        DoDataExchange(&dx);
        return TRUE;
    } catch (CUserException* e) {
        e->Delete();
        return FALSE;
    }
}

CWnd* CDialog::GetDlgItem(int id) const
{
    return CWnd::FromHandle(::GetDlgItem(m_hWnd, id));
}

void CDialog::SetDlgItemText(int id, LPCTSTR text)
{
    if (HWND item = ::GetDlgItem(m_hWnd, id))
        ::SetWindowText(item, text);
}

int CDialog::GetDlgItemText(int id, LPTSTR buffer, int size) const
{
    HWND item = ::GetDlgItem(m_hWnd, id);
    if (!item) {
        // A missing control still leaves the caller with a terminated, empty string.
        if (buffer && size > 0)
            buffer[0] = '\0';
        return 0;
    }
    return ::GetWindowText(item, buffer, size);
}

int CDialog::GetDlgItemText(int id, CString& text) const
{
    text = WindowTextOf(::GetDlgItem(m_hWnd, id));
    return text.GetLength();
}

void CDialog::SetDlgItemInt(int id, UINT value, BOOL isSigned)
{
    CString text;
    if (isSigned)
        text.Format("%d", int(value));
    else
        text.Format("%u", value);
    SetDlgItemText(id, text);
}

// Returns 0 for unusable text as well as for a real zero; only translated tells them apart. With
// isSigned, "-1" comes back as 0xFFFFFFFF and must be cast to int.
UINT CDialog::GetDlgItemInt(int id, BOOL* translated, BOOL isSigned) const
{
    CString text;
    GetDlgItemText(id, text);
    text.TrimLeft();
    text.TrimRight();
    if (translated)
        *translated = FALSE;
    // The sign is refused up front for unsigned reading, which also turns away "-0".
    if (text.IsEmpty() || (!isSigned && text[0] == '-'))
        return 0;
    char* end = nullptr;
    errno = 0;
    // Parsing in 64 bits lets the range check below catch numbers too big for 32 bits:
    // "4294967296" is rejected instead of wrapping to 0. Text left after the digits, as in
    // "12abc", fails on *end.
    const long long value = std::strtoll(text.c_str(), &end, 10);
    if (!end || *end || errno == ERANGE)
        return 0;
    if (isSigned ? (value < INT32_MIN || value > INT32_MAX) : (value < 0 || value > UINT32_MAX))
        return 0;
    if (translated)
        *translated = TRUE;
    return UINT(value);
}

void CDialog::CheckDlgButton(int id, UINT check)
{
    SendDlgItemMessage(id, BM_SETCHECK, check);
}

UINT CDialog::IsDlgButtonChecked(int id) const
{
    HWND item = ::GetDlgItem(m_hWnd, id);
    return item ? UINT(::SendMessage(item, BM_GETCHECK, 0, 0)) : 0;
}

void CDialog::CheckRadioButton(int firstId, int lastId, int checkId)
{
    // The group's ids must be consecutive. Each button in the range is set or cleared, so a
    // checkId outside it clears the whole group.
    for (int id = firstId; id <= lastId; ++id)
        SendDlgItemMessage(id, BM_SETCHECK, id == checkId ? BST_CHECKED : BST_UNCHECKED);
}

int CDialog::GetCheckedRadioButton(int firstId, int lastId)
{
    for (int id = firstId; id <= lastId; ++id) {
        if (IsDlgButtonChecked(id))
            return id;
    }
    // 0 means that no button in the range is checked; a button whose id is 0 could not be told
    // apart from that.
    return 0;
}

LRESULT CDialog::SendDlgItemMessage(int id, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND item = ::GetDlgItem(m_hWnd, id);
    return item ? ::SendMessage(item, message, wParam, lParam) : 0;
}

void CDialog::NextDlgCtrl() const
{
    ::SendMessage(m_hWnd, WM_NEXTDLGCTL, 0, 0);
}

void CDialog::PrevDlgCtrl() const
{
    ::SendMessage(m_hWnd, WM_NEXTDLGCTL, 1, 0);
}

void CDialog::GotoDlgCtrl(CWnd* control)
{
    // The TRUE in lParam marks wParam as a window handle; with 0 there, as in NextDlgCtrl and
    // PrevDlgCtrl, wParam is a direction.
    if (control)
        ::SendMessage(m_hWnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control->m_hWnd), TRUE);
}

void CDialog::SetDefID(UINT id)
{
    ::SendMessage(m_hWnd, DM_SETDEFID, id, 0);
}

DWORD CDialog::GetDefID() const
{
    return DWORD(::SendMessage(m_hWnd, DM_GETDEFID, 0, 0));
}

void CDialog::SetDefault(UINT id)
{
    // Asking for the old id first also triggers the search for the template's default button, so
    // that button is found before m_defId is overwritten.
    const UINT old = HIWORD(GetDefID()) == DC_HASDEFID ? LOWORD(GetDefID()) : 0;
    if (HWND button = old ? ::GetDlgItem(m_hWnd, int(old)) : nullptr) {
        // Only a button drawn as the default is changed back, and below only a plain push button
        // is promoted. Other types, such as check boxes or owner-drawn buttons, keep their style.
        if ((GetWindowStyle(button) & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
            ::SendMessage(button, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    }
    m_defId = id;
    m_defIdKnown = true;
    if (HWND button = ::GetDlgItem(m_hWnd, int(id))) {
        if ((GetWindowStyle(button) & BS_TYPEMASK) == BS_PUSHBUTTON)
            ::SendMessage(button, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    }
}

void CDialog::MapDialogRect(LPRECT rect) const
{
    if (!rect)
        return;
    SIZE base = m_base;
    // No base units are known before the dialog has been created, so the system's are used until
    // then.
    if (base.cx == 0) {
        const LONG units = GetDialogBaseUnits();
        base = SIZE{LOWORD(units), HIWORD(units)};
    }
    *rect = DialogUnitsToPixels(*rect, base);
}

void CDialog::CenterWindow(CWnd* alternateOwner)
{
    RECT own{};
    GetWindowRect(&own);
    const int w = own.right - own.left, h = own.bottom - own.top;
    const bool child = (GetStyle() & WS_CHILD) != 0;
    RECT over{};
    // A child is placed in its parent's client coordinates, which start at 0, 0. A top-level
    // dialog is placed in screen coordinates.
    if (child) {
        ::GetClientRect(::GetParent(m_hWnd), &over);
    } else {
        HWND around = alternateOwner ? alternateOwner->m_hWnd : ::GetWindow(m_hWnd, GW_OWNER);
        over = ScreenRectOf(around);
    }
    int x = over.left + (over.right - over.left - w) / 2, y = over.top + (over.bottom - over.top - h) / 2;
    if (!child) {
        const RECT screen = GetDisplay().ScreenRect();
        // The inner max keeps the bounds in order, as std::clamp requires, when the dialog is
        // larger than the screen. With a screen of 0..1024 and a width of 1200, the upper bound
        // becomes 0 instead of -176, so the left edge stays visible.
        x = std::clamp(x, int(screen.left), std::max(int(screen.left), int(screen.right) - w));
        y = std::clamp(y, int(screen.top), std::max(int(screen.top), int(screen.bottom) - h));
    }
    SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL CDialog::IsDialogMessage(LPMSG msg)
{
    return ::IsDialogMessage(m_hWnd, msg);
}

void CDialog::SetFont(CFont* font, BOOL redraw)
{
    if (!font)
        return;
    m_font.DeleteObject();
    m_font.Attach(font->m_hObject);
    // The base units follow the new font, so later MapDialogRect calls scale by it. The controls
    // are told the font but are not moved or resized here.
    m_base = DialogBaseUnits(static_cast<HFONT>(m_font));
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        ::SendMessage(child, WM_SETFONT, reinterpret_cast<WPARAM>(m_font.m_hObject), redraw);
}

BOOL CDialog::PreTranslateMessage(MSG* msg)
{
    if (msg->message < WM_KEYFIRST || msg->message > WM_KEYLAST)
        return FALSE;
    // A dialog inside another (a page in a sheet) leaves the keys to the outer one.
    if ((GetStyle() & WS_CHILD) && IsDialogWindow(::GetParent(m_hWnd)))
        return FALSE;
    return ::IsDialogMessage(m_hWnd, msg);
}

BOOL CDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The control gets the first chance at its own notification; the dialog's handlers see only
    // what it leaves.
    if (RouteControlCommand(this, wParam, lParam))
        return TRUE;
    // A control's notification is never a menu command, whatever its code.
    return lParam ? FALSE : CWnd::OnCommand(wParam, lParam);
}

BOOL CDialog::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == WM_NOTIFY) {
        LRESULT answer = 0;
        // The handler's answer has to reach the sender of the notification, so it is passed on as
        // the message's result.
        if (RouteNotify(this, wParam, lParam, &answer)) {
            *result = answer;
            return TRUE;
        }
    }
    return CWnd::OnWndMsg(message, wParam, lParam, result);
}

void CDialog::OnDrawItem(int, LPDRAWITEMSTRUCT item)
{
    // Draw requests arrive at the parent and are handed back to the control's object. A control
    // without a CControlWnd object is skipped.
    if (auto* control = dynamic_cast<CControlWnd*>(CWnd::FromHandle(item->hwndItem)))
        control->DrawItem(item);
}

void CDialog::OnMeasureItem(int id, LPMEASUREITEMSTRUCT item)
{
    // Unlike a draw request, a measure request carries no window handle, so the control is looked
    // up by its id.
    if (auto* control = dynamic_cast<CControlWnd*>(CWnd::FromHandle(::GetDlgItem(m_hWnd, id))))
        control->MeasureItem(item);
}

void CDialog::RestoreFocus()
{
    // Focus already on one of the controls is left there; the dialog window itself does not count.
    const HWND focus = ::GetFocus();
    if (focus && focus != m_hWnd && ::IsChild(m_hWnd, focus))
        return;
    HWND target = m_focusSaved;
    // The saved control may have been destroyed, hidden or disabled in the meantime; the first tab
    // stop then takes its place.
    if (!target || !::IsChild(m_hWnd, target) || !::IsWindowVisible(target) || !::IsWindowEnabled(target))
        target = GetNextDlgTabItem(m_hWnd, nullptr, FALSE);
    if (target)
        ::SetFocus(target);
}

void CDialog::OnAutomate()
{
    const HWND self = m_hWnd;
    if (!m_loop || m_ended)
        return;
    // The user of a shown dialog answers after the loop has handled what was waiting.
    DispatchUntilIdle();
    // Dispatching runs handlers that may end or destroy the dialog, so the state is tested again
    // here, and once more after the answer.
    if (!IsWindow(self) || m_ended || !m_loop)
        return;
    ModalAutomation* automation = GetModalAutomation();
    const bool answered = automation && automation->AnswerDialog(self);
    if (!IsWindow(self) || m_ended || !m_loop)
        return;
    if (answered) {
        // Still open after an answer (a check failed, a second step): ask again.
        ::PostMessage(self, kAutomateMessage, 0, 0);
        return;
    }
    CString caption;
    GetWindowText(caption);
    // With no answer nobody would ever close the dialog, so it is reported and cancelled to let
    // the automated run go on.
    ReportUnansweredModal("dialog", caption);
    EndDialog(IDCANCEL);
}

LRESULT CDialog::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_ERASEBKGND: {
        if (CDC* dc = CDC::FromHandle(reinterpret_cast<HDC>(wParam))) {
            RECT client{};
            GetClientRect(&client);
            dc->FillSolidRect(&client, Look::kFace);
        }
        return 1;
    }
    case WM_CLOSE: {
        // Closing is turned into a press of Cancel, so an overridden OnCancel decides what
        // happens. A disabled Cancel button blocks closing; without such a button the command is
        // still sent, with a null handle.
        HWND cancel = ::GetDlgItem(m_hWnd, IDCANCEL);
        if (cancel && !::IsWindowEnabled(cancel))
            return 0;
        ::SendMessage(m_hWnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
        return 0;
    }
    case DM_GETDEFID:
        // The search runs once, on first need. The flag is separate from the id so that finding no
        // default button is remembered too.
        if (!m_defIdKnown) {
            m_defIdKnown = true;
            for (HWND child : DialogControls(m_hWnd)) {
                if (::SendMessage(child, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) {
                    m_defId = UINT(::GetDlgCtrlID(child));
                    break;
                }
            }
        }
        return m_defId ? MAKELRESULT(m_defId, DC_HASDEFID) : 0;
    case DM_SETDEFID:
        SetDefault(UINT(wParam));
        return TRUE;
    case WM_ACTIVATE:
        // The focused control is remembered on deactivation and given back on return. Activation
        // of a minimized window restores nothing.
        if (LOWORD(wParam) == WA_INACTIVE) {
            const HWND focus = ::GetFocus();
            if (focus && ::IsChild(m_hWnd, focus))
                m_focusSaved = focus;
        } else if (!HIWORD(wParam)) {
            RestoreFocus();
        }
        return 0;
    case WM_SETFOCUS:
        RestoreFocus();
        return 0;
    case WM_NEXTDLGCTL: {
        HWND target = nullptr;
        // The low word of lParam tells whether wParam is the target's handle or a direction, where
        // nonzero means backwards from the current focus.
        if (LOWORD(lParam))
            target = reinterpret_cast<HWND>(wParam);
        else
            target = GetNextDlgTabItem(m_hWnd, ::GetFocus(), wParam != 0);
        GotoDlgItem(target);
        return 0;
    }
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(m_font.m_hObject);
    case kAutomateMessage:
        OnAutomate();
        return 0;
    default:
        return CWnd::DefWindowProc(message, wParam, lParam);
    }
}

bool IsDialogWindow(HWND hwnd)
{
    return dynamic_cast<CDialog*>(CWnd::FromHandle(hwnd)) != nullptr;
}

// Returns 0 both for a window that is not a dialog and for a dialog whose template has no numeric
// id.
UINT GetDialogTemplateId(HWND hwnd)
{
    auto* dialog = dynamic_cast<CDialog*>(CWnd::FromHandle(hwnd));
    return dialog ? dialog->TemplateId() : 0;
}
