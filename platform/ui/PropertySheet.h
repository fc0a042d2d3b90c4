// CPropertySheet: pages shown one at a time, chosen by tabs, sized to the largest page. Modal
// (DoModal, with OK, Cancel and Apply), modeless (Create: a popup, or a child window such as
// the whole client area of an MDI window, without buttons), or a wizard (SetWizardMode: no
// tabs, Back, Next or Finish, and Cancel). Leaving a page asks it first (OnKillActive).
#pragma once

#include "ui/Dialog.h"

#include <vector>

class CPropertyPage;
class CTabCtrl;

// Wizard buttons (SetWizardButtons).
constexpr DWORD PSWIZB_BACK = 0x00000001;
constexpr DWORD PSWIZB_NEXT = 0x00000002;
constexpr DWORD PSWIZB_FINISH = 0x00000004;
constexpr DWORD PSWIZB_DISABLEDFINISH = 0x00000008;

// Sheet flags (m_psh.dwFlags).
constexpr DWORD PSH_HASHELP = 0x00000200;
constexpr DWORD PSH_NOAPPLYNOW = 0x00000080;
constexpr DWORD PSH_WIZARD = 0x00000020;

// Buttons for PressButton.
constexpr int PSBTN_BACK = 0;
constexpr int PSBTN_NEXT = 1;
constexpr int PSBTN_FINISH = 2;
constexpr int PSBTN_OK = 3;
constexpr int PSBTN_APPLYNOW = 4;
constexpr int PSBTN_CANCEL = 5;
constexpr int PSBTN_HELP = 6;

// The sheet's own controls.
constexpr UINT ID_APPLY_NOW = 0x3021;
constexpr UINT ID_WIZBACK = 0x3023;
constexpr UINT ID_WIZNEXT = 0x3024;
constexpr UINT ID_WIZFINISH = 0x3025;
constexpr UINT AFX_IDC_TAB_CONTROL = 0x3020;
constexpr int IDHELP = 9;

struct PROPSHEETHEADER {
    DWORD dwFlags = 0;
};

class CPropertySheet : public CDialog {
public:
    explicit CPropertySheet(UINT captionId, CWnd* parent = nullptr, UINT selectPage = 0);
    explicit CPropertySheet(LPCTSTR caption, CWnd* parent = nullptr, UINT selectPage = 0);
    ~CPropertySheet() override;

    // The pages stay the caller's; the sheet only shows them.
    void AddPage(CPropertyPage* page);
    void RemovePage(CPropertyPage* page);
    void RemovePage(int index);
    int GetPageCount() const { return int(m_pages.size()); }
    CPropertyPage* GetPage(int index) const;
    int GetPageIndex(CPropertyPage* page) const;
    CPropertyPage* GetActivePage() const;
    int GetActiveIndex() const { return m_active; }
    // Shows another page; FALSE when the current page refused to be left.
    BOOL SetActivePage(int index);
    BOOL SetActivePage(CPropertyPage* page);
    void SetTitle(LPCTSTR title, UINT style = 0);
    CTabCtrl* GetTabControl() const;

    void SetWizardMode() { m_psh.dwFlags |= PSH_WIZARD; }
    bool IsWizard() const { return (m_psh.dwFlags & PSH_WIZARD) != 0; }
    void SetWizardButtons(DWORD flags);
    void SetFinishText(LPCTSTR text);
    void PressButton(int button);

    // Returns IDOK or IDCANCEL, ID_WIZFINISH for a finished wizard, -1 when it could not run.
    INT_PTR DoModal() override;
    // Modeless: a child of parent when the style has WS_CHILD, else a popup it owns. (DWORD)-1
    // asks for a visible popup with a caption.
    BOOL Create(CWnd* parent = nullptr, DWORD style = DWORD(-1), DWORD exStyle = 0);

    PROPSHEETHEADER m_psh;

    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

protected:
    void PostNcDestroy() override;

private:
    friend class CPropertyPage;
    void ForgetPage(CPropertyPage* page);
    // Drops this sheet from the sheets the page knows it is listed in.
    void Unlist(CPropertyPage* page);
    HWND InitialFocus() const override;
    BOOL Build(HWND parent, DWORD style, DWORD exStyle, bool modal);
    void Layout(DWORD style, DWORD exStyle, bool modal, RECT& window);
    void MakeButtons(bool modal);
    CTabCtrl* Tabs() const;
    // The page change: ask the old page, make and show the new one.
    bool ChangePage(int index);
    // Asks the page shown whether it may be left (a page not made yet always may).
    bool MayLeavePage();
    bool ShowPage(int index);
    void PageModified();
    void Ok(bool close);
    void Cancel();
    void WizardStep(bool forward);
    void WizardFinish();
    void CancelToClose();

    CString m_caption;
    std::vector<CPropertyPage*> m_pages;
    int m_active = -1;
    int m_start = 0;
    RECT m_pageRect{};
    bool m_modalSheet = false;
    CTabCtrl* m_tabs = nullptr;
    DWORD m_wizardButtons = PSWIZB_BACK | PSWIZB_NEXT;
    CString m_finishText;
};
