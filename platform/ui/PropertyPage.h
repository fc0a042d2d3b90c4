// CPropertyPage: one page of a property sheet, a child dialog made from its template the first
// time the sheet shows it. The sheet asks it before it leaves (OnKillActive, which may refuse)
// and tells it when it shows (OnSetActive); in wizard mode Back, Next and Finish ask it too.
#pragma once

#include "ui/Dialog.h"

#include <vector>

class CPropertySheet;

class CPropertyPage : public CDialog {
public:
    // The tab shows the caption string resource when one is given, else the template's caption.
    explicit CPropertyPage(UINT templateId, UINT captionId = 0);
    explicit CPropertyPage(LPCTSTR templateName, UINT captionId = 0);
    // A page deleted while its sheet lives leaves the sheet.
    ~CPropertyPage() override;

    // The page is about to show: fills its controls again after the first time (the first
    // time OnInitDialog did). FALSE keeps the sheet on the page it had.
    virtual BOOL OnSetActive();
    // The page is about to be left: reads and checks its controls; FALSE stays on the page.
    virtual BOOL OnKillActive();
    // OK on the sheet, for every page that was shown: the default does nothing more.
    void OnOK() override;
    // Cancel on the sheet, for every page that was shown.
    void OnCancel() override;
    // Apply (and OK): TRUE when the changes were taken; the default calls OnOK.
    virtual BOOL OnApply();
    virtual void OnReset();
    // Whether the sheet may be cancelled now.
    virtual BOOL OnQueryCancel();
    // Wizard buttons: 0 goes on to the next (previous) page, -1 stays, a template id goes to
    // the page made from that template.
    virtual LRESULT OnWizardBack();
    virtual LRESULT OnWizardNext();
    // TRUE lets the wizard finish.
    virtual BOOL OnWizardFinish();

    // The sheet's Apply button follows the page's changes.
    void SetModified(BOOL changed = TRUE);
    // Once changes cannot be undone: OK reads "Close" and Cancel is disabled.
    void CancelToClose();
    BOOL IsModified() const { return m_modified; }

    CString GetTabTitle() const;
    CPropertySheet* GetSheet() const { return m_sheet; }

protected:
    BOOL PreTranslateMessage(MSG* msg) override;

private:
    friend class CPropertySheet;
    // Made as a child of the sheet at rect (pixels), hidden.
    BOOL CreatePage(CPropertySheet* sheet, const RECT& rect);
    // The page's size in pixels, from its template and font.
    SIZE TemplateSize() const;

    UINT m_captionId = 0;
    // The sheet whose window holds the page's window.
    CPropertySheet* m_sheet = nullptr;
    // Every sheet whose page list holds the page, windows or not: each must
    // hear of the page's end.
    std::vector<CPropertySheet*> m_lists;
    bool m_firstSetActive = true;
    BOOL m_modified = FALSE;
};
