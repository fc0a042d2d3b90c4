// CControlWnd: the common base of the control classes (CButton, CEdit, CListBox ...). Its
// default handling is the control's own behaviour (Control.h); the owner-draw calls arrive here
// when the parent leaves WM_DRAWITEM, WM_MEASUREITEM and WM_COMPAREITEM to the control.
#pragma once

#include "ui/DialogMessages.h"
#include "ui/Wnd.h"

class CFont;

class CControlWnd : public CWnd {
public:
    explicit CControlWnd(const char* className) : m_className(className) {}

    // A child control of this class.
    BOOL CreateControl(LPCTSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id, DWORD exStyle = 0);
    // Takes over a window the dialog made (see Subclass.h).
    BOOL SubclassWindow(HWND hwnd);
    BOOL SubclassDlgItem(UINT id, CWnd* parent);
    HWND UnsubclassWindow();

    void SetFont(CFont* font, BOOL redraw = TRUE);
    CFont* GetFont() const;

    // Owner drawing, for classes that draw their own items; the defaults do nothing.
    virtual void DrawItem(LPDRAWITEMSTRUCT item);
    virtual void MeasureItem(LPMEASUREITEMSTRUCT item);
    virtual int CompareItem(LPCOMPAREITEMSTRUCT item);
    virtual void DeleteItem(LPDELETEITEMSTRUCT item);

    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    const char* ControlClassName() const { return m_className; }

    // Set for the objects a dialog makes for its template's controls: they delete themselves
    // after their window's last message.
    bool m_autoDelete = false;

protected:
    // Borders, edges and scroll bars become the control's own (see Control.h).
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void PostNcDestroy() override;

private:
    const char* m_className;
};

// The parent's answer to an owner-draw message, or the control object's own handling when the
// parent has none. For the controls' implementations.
BOOL SendDrawItem(HWND control, DRAWITEMSTRUCT& item);
void SendMeasureItem(HWND control, MEASUREITEMSTRUCT& item);
int SendCompareItem(HWND control, COMPAREITEMSTRUCT& item);
void SendDeleteItem(HWND control, DELETEITEMSTRUCT& item);
