// CColorDialog: our own colour chooser: 48 basic colours, 16 colours of the user's own, and
// red, green and blue fields, starting from m_cc.rgbResult. With CC_ENABLETEMPLATE the program's
// own template (m_cc.lpTemplateName) gives the layout instead; its controls take these roles by
// id, and any it leaves out are simply not there:
//   COLOR_BOX1    a static the basic colours are drawn in (8 across, 6 down)
//   COLOR_CUSTOM1 a static the user's own colours are drawn in (8 across, 2 down)
//   COLOR_CURRENT a static that shows the colour chosen
//   COLOR_RED, COLOR_GREEN, COLOR_BLUE  edits for the parts, 0 to 255
//   COLOR_ADD     a button that puts the chosen colour among the user's own
//   IDOK, IDCANCEL
#pragma once

#include "base/Library.h"
#include "ui/Dialog.h"

constexpr DWORD CC_RGBINIT = 0x00000001;
constexpr DWORD CC_FULLOPEN = 0x00000002;
constexpr DWORD CC_PREVENTFULLOPEN = 0x00000004;
constexpr DWORD CC_SHOWHELP = 0x00000008;
constexpr DWORD CC_ENABLEHOOK = 0x00000010;
constexpr DWORD CC_ENABLETEMPLATE = 0x00000020;
constexpr DWORD CC_ENABLETEMPLATEHANDLE = 0x00000040;
constexpr DWORD CC_SOLIDCOLOR = 0x00000080;
constexpr DWORD CC_ANYCOLOR = 0x00000100;

constexpr UINT COLOR_RED = 706;
constexpr UINT COLOR_GREEN = 707;
constexpr UINT COLOR_BLUE = 708;
constexpr UINT COLOR_CURRENT = 709;
constexpr UINT COLOR_ADD = 712;
constexpr UINT COLOR_BOX1 = 720;
constexpr UINT COLOR_CUSTOM1 = 721;

struct CHOOSECOLOR {
    DWORD lStructSize = sizeof(CHOOSECOLOR);
    HWND hwndOwner = nullptr;
    HMODULE hInstance = nullptr;  // the module whose template CC_ENABLETEMPLATE names (null: the program)
    COLORREF rgbResult = 0;
    COLORREF* lpCustColors = nullptr;  // 16 colours the user keeps; the dialog's own when null
    DWORD Flags = 0;
    LPCTSTR lpTemplateName = nullptr;
};

class CColorDialog : public CDialog {
public:
    explicit CColorDialog(COLORREF initial = 0, DWORD flags = 0, CWnd* parent = nullptr);

    // IDOK (the colour is in m_cc.rgbResult) or IDCANCEL.
    INT_PTR DoModal() override;
    COLORREF GetColor() const { return m_cc.rgbResult; }
    void SetCurrentColor(COLORREF colour);

    CHOOSECOLOR m_cc;

    // The basic colours, in the order the grid shows them.
    static const COLORREF kBasicColours[48];

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    friend class ColorSwatches;
    void Choose(COLORREF colour, bool updateFields);
    void ReadFields();
    void AddCustom();
    COLORREF* Custom();

    COLORREF m_custom[16];
    bool m_updating = false;
    int m_nextCustom = 0;
};
