// CDialog: a window built from a dialog template, with its controls, the dialog keys (Tab,
// Enter for the default button, Escape for Cancel), data exchange, and the two ways to run:
// modal (DoModal: a nested loop with the owner disabled, ending with EndDialog) and modeless
// (Create; also as a child, inside an MDI window or a property sheet). Escape and the close box
// both act as command IDCANCEL.
//
// Template items whose style lacks WS_CHILD are made child windows and shown; an item that
// names WS_CHILD itself gets exactly the style it names (so it may start hidden).
#pragma once

#include "gfx/Font.h"
#include "ui/ControlMessageMap.h"
#include "ui/DialogManager.h"
#include "ui/DialogMessages.h"
#include "ui/MessageBox.h"
#include "ui/Wnd.h"

class CDataExchange;
class CModalLoop;
struct DialogTemplate;

class CDialog : public CWnd {
public:
    CDialog();
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);
    explicit CDialog(LPCTSTR templateName, CWnd* parent = nullptr);
    ~CDialog() override;

    // Runs the dialog modally over its parent's top-level window (or the main window) and
    // returns what EndDialog was given; -1 when the dialog could not be made or its window was
    // destroyed from outside. Nested: it may be called from inside any handler.
    virtual INT_PTR DoModal();
    // A modeless dialog: a popup owned by parent, or a child of it when the template says
    // WS_CHILD. Shown when the template has WS_VISIBLE.
    BOOL Create(UINT templateId, CWnd* parent = nullptr);
    BOOL Create(LPCTSTR templateName, CWnd* parent = nullptr);
    BOOL CreateIndirect(const DialogTemplate* dialogTemplate, CWnd* parent = nullptr);
    BOOL InitModalIndirect(const DialogTemplate* dialogTemplate, CWnd* parent = nullptr);
    // Ends a modal dialog with this result. A modeless top-level dialog is destroyed; a child
    // dialog keeps its window (its host decides).
    void EndDialog(int result);

    // Called when the controls exist, before the dialog shows: fills the controls from the data
    // (UpdateData(FALSE)). TRUE gives the focus to the first control; FALSE leaves it where the
    // handler put it.
    virtual BOOL OnInitDialog();
    // IDOK: reads and checks the controls (UpdateData) and ends the dialog with IDOK.
    virtual void OnOK();
    // IDCANCEL: ends the dialog with IDCANCEL.
    virtual void OnCancel();
    // Exchanges data with the controls (DoDataExchange); FALSE when a check failed, after the
    // user was told and the failing control got the focus.
    BOOL UpdateData(BOOL saveAndValidate = TRUE);

    CWnd* GetDlgItem(int id) const;
    void SetDlgItemText(int id, LPCTSTR text);
    int GetDlgItemText(int id, LPTSTR buffer, int size) const;
    int GetDlgItemText(int id, CString& text) const;
    void SetDlgItemInt(int id, UINT value, BOOL isSigned = TRUE);
    // The control's text as a number; *translated says whether it was one.
    UINT GetDlgItemInt(int id, BOOL* translated = nullptr, BOOL isSigned = TRUE) const;
    void CheckDlgButton(int id, UINT check);
    UINT IsDlgButtonChecked(int id) const;
    void CheckRadioButton(int firstId, int lastId, int checkId);
    int GetCheckedRadioButton(int firstId, int lastId);
    LRESULT SendDlgItemMessage(int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    void NextDlgCtrl() const;
    void PrevDlgCtrl() const;
    void GotoDlgCtrl(CWnd* control);
    void SetDefID(UINT id);
    DWORD GetDefID() const;
    // Dialog units of this dialog's font to pixels.
    void MapDialogRect(LPRECT rect) const;
    // Centres the window over its owner (or parent, or the screen), kept on the screen.
    void CenterWindow(CWnd* alternateOwner = nullptr);
    BOOL IsDialogMessage(LPMSG msg);
    CFont* GetFont() { return m_font.m_hObject ? &m_font : nullptr; }
    void SetFont(CFont* font, BOOL redraw = TRUE);

    // The help topic of the dialog: its template id unless the program sets another.
    UINT m_nIDHelp = 0;
    LPCTSTR m_lpszTemplateName = nullptr;
    CWnd* m_pParentWnd = nullptr;

    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // The template id the dialog was made from (0 when none), for records of what was shown.
    UINT TemplateId() const { return m_templateId; }

protected:
    virtual void DoDataExchange(CDataExchange* dx);
    // Owner drawing the dialog leaves alone goes to the control's own DrawItem/MeasureItem.
    void OnDrawItem(int id, LPDRAWITEMSTRUCT item);
    void OnMeasureItem(int id, LPMEASUREITEMSTRUCT item);
    LRESULT HandleInitDialog(WPARAM wParam, LPARAM lParam);

    // How a template's window is made: as it says, as a modal popup, or as a child at (0, 0)
    // without caption or frame (a page in a sheet).
    enum class Shape { AsTemplate, Modal, Page };
    // Makes the window (hidden) and its controls from the template and sends WM_INITDIALOG.
    // `parent` is the parent of a child template, else the owner.
    BOOL CreateFromTemplate(const DialogTemplate& dialogTemplate, HWND parent, Shape shape);
    // Runs the modal loop of a dialog made hidden for DoModal, then destroys it.
    INT_PTR RunModal(HWND owner);
    // The top-level window a modal dialog disables.
    HWND ModalOwner() const;
    // Where the focus goes when the dialog shows (OnInitDialog returned TRUE).
    virtual HWND InitialFocus() const;
    const DialogTemplate* Template() const;
    bool IsModal() const { return m_modal; }

    DECLARE_MESSAGE_MAP()

private:
    void RestoreFocus();
    void OnAutomate();
    void SetDefault(UINT id);

    const DialogTemplate* m_template = nullptr;
    UINT m_templateId = 0;
    CFont m_font;
    SIZE m_base{0, 0};
    UINT m_defId = 0;
    bool m_defIdKnown = false;
    HWND m_focusSaved = nullptr;
    CModalLoop* m_loop = nullptr;
    bool m_modal = false;
    bool m_ended = false;
    bool m_initFocus = true;
    int m_result = IDCANCEL;
};

// Whether the window is a dialog (a CDialog or one of its kinds).
bool IsDialogWindow(HWND hwnd);
// The template id of the dialog behind a window (0 when none).
UINT GetDialogTemplateId(HWND hwnd);
