/*
 * Supplies a page's default answers to its sheet and creates the page's window from its template.
 * Leaving a page reads its controls into its data, and showing it again writes the data back. The
 * sheet drives these calls, while SetModified and CancelToClose report back to it when the page
 * has one.
 */
#include "ui/PropertyPage.h"

#include "ui/DialogTemplate.h"
#include "ui/DialogUnits.h"
#include "ui/PropertySheet.h"

CPropertyPage::CPropertyPage(UINT templateId, UINT captionId) : CDialog(templateId), m_captionId(captionId)
{
}

CPropertyPage::CPropertyPage(LPCTSTR templateName, UINT captionId) : CDialog(templateName), m_captionId(captionId)
{
}

CPropertyPage::~CPropertyPage()
{
    // Copied because ForgetPage takes the sheet out of m_lists, which would upset a loop over the
    // list itself.
    const std::vector<CPropertySheet*> lists = m_lists;
    for (CPropertySheet* sheet : lists)
        sheet->ForgetPage(this);
}

BOOL CPropertyPage::OnSetActive()
{
    if (m_firstSetActive) {
        m_firstSetActive = false;
        return TRUE;
    }
    UpdateData(FALSE);
    return TRUE;
}

BOOL CPropertyPage::OnKillActive()
{
    return UpdateData(TRUE);
}

void CPropertyPage::OnOK()
{
}

void CPropertyPage::OnCancel()
{
}

BOOL CPropertyPage::OnApply()
{
    OnOK();
    // Cleared here so that the sheet's Apply button can go grey; an override that does not call
    // this must clear the flag itself.
    m_modified = FALSE;
    return TRUE;
}

void CPropertyPage::OnReset()
{
    OnCancel();
}

BOOL CPropertyPage::OnQueryCancel()
{
    return TRUE;
}

LRESULT CPropertyPage::OnWizardBack()
{
    return 0;
}

LRESULT CPropertyPage::OnWizardNext()
{
    return 0;
}

BOOL CPropertyPage::OnWizardFinish()
{
    return TRUE;
}

void CPropertyPage::SetModified(BOOL changed)
{
    m_modified = changed;
    if (m_sheet)
        m_sheet->PageModified();
}

void CPropertyPage::CancelToClose()
{
    if (m_sheet)
        m_sheet->CancelToClose();
}

CString CPropertyPage::GetTabTitle() const
{
    CString title;
    if (m_captionId && title.LoadString(m_captionId))
        return title;
    if (const DialogTemplate* t = Template())
        return t->caption ? t->caption : "";
    return title;
}

SIZE CPropertyPage::TemplateSize() const
{
    const DialogTemplate* t = Template();
    if (!t)
        return SIZE{0, 0};
    CFont font;
    // The font size is given in tenths of a point, so the fallback of 8 becomes 80. The template's
    // dialog units are then scaled by this font's base units.
    font.CreatePointFont((t->pointSize ? t->pointSize : 8) * 10, t->fontFace && *t->fontFace ? t->fontFace : "MS Sans Serif");
    const SIZE base = DialogBaseUnits(static_cast<HFONT>(font));
    return SIZE{DialogXToPixels(t->cx, base.cx), DialogYToPixels(t->cy, base.cy)};
}

BOOL CPropertyPage::CreatePage(CPropertySheet* sheet, const RECT& rect)
{
    const DialogTemplate* t = Template();
    if (!t)
        return FALSE;
    // Set before the window exists, so that handlers running during creation can already reach the
    // sheet.
    m_sheet = sheet;
    m_pParentWnd = sheet;
    if (!CreateFromTemplate(*t, sheet->m_hWnd, Shape::Page))
        return FALSE;
    ::SetWindowPos(m_hWnd, nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, SWP_NOZORDER | SWP_NOACTIVATE);
    return TRUE;
}

BOOL CPropertyPage::PreTranslateMessage(MSG*)
{
    // The sheet handles the dialog keys for its pages.
    return FALSE;
}
