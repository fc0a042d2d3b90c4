/*
 * Runs a modal colour chooser around one value, m_cc.rgbResult. Swatch clicks, typing in the
 * fields and SetCurrentColor all pass through Choose, which stores the colour, fills the fields
 * when asked and repaints the grids. The grids keep no colours themselves: OnInitDialog lays them
 * over the template's statics, and they ask the dialog for colours at each paint. Under automation
 * DoModal takes its result from the automation's answer and opens no window.
 */
#include "ui/ColorDialog.h"

#include "gfx/DC.h"
#include "ui/Button.h"
#include "ui/ControlLook.h"
#include "ui/DialogTemplate.h"
#include "ui/Edit.h"
#include "ui/ModalAutomation.h"
#include "ui/Paint.h"
#include "ui/Static.h"
#include "ui/Subclass.h"

#include <algorithm>
#include <cstdlib>

// The grid runs along the rows, 8 to a row, so index 8 starts the second row. OnInitDialog's 8 by
// 6 grid reads all 48 entries, so the two sizes must change together.
const COLORREF CColorDialog::kBasicColours[48] = {
    RGB(255, 128, 128), RGB(255, 255, 128), RGB(128, 255, 128), RGB(0, 255, 128),
    RGB(128, 255, 255), RGB(0, 128, 255), RGB(255, 128, 192), RGB(255, 128, 255),
    RGB(255, 0, 0), RGB(255, 255, 0), RGB(128, 255, 0), RGB(0, 255, 64),
    RGB(0, 255, 255), RGB(0, 128, 192), RGB(128, 128, 192), RGB(255, 0, 255),
    RGB(128, 64, 64), RGB(255, 128, 64), RGB(0, 255, 0), RGB(0, 128, 128),
    RGB(0, 64, 128), RGB(128, 128, 255), RGB(128, 0, 64), RGB(255, 0, 128),
    RGB(128, 0, 0), RGB(255, 128, 0), RGB(0, 128, 0), RGB(0, 128, 64),
    RGB(0, 0, 255), RGB(0, 0, 160), RGB(128, 0, 128), RGB(128, 0, 255),
    RGB(64, 0, 0), RGB(128, 64, 0), RGB(0, 64, 0), RGB(0, 64, 64),
    RGB(0, 0, 128), RGB(0, 0, 64), RGB(64, 0, 64), RGB(64, 0, 128),
    RGB(0, 0, 0), RGB(128, 128, 0), RGB(128, 128, 64), RGB(128, 128, 128),
    RGB(64, 128, 128), RGB(192, 192, 192), RGB(64, 0, 64), RGB(255, 255, 255),
};

// A grid of colour cells drawn over a static of the dialog; a click chooses a cell, a double
// click chooses it and closes the dialog.
class ColorSwatches : public CWnd {
public:
    // Basic and Custom can be clicked; Current is a single cell that shows the chosen colour and
    // ignores clicks.
    enum class Kind { Basic, Custom, Current };
    ColorSwatches(CColorDialog* dialog, int columns, int rows, Kind kind)
        : m_dialog(dialog), m_columns(columns), m_rows(rows), m_kind(kind) {}

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        switch (message) {
        case WM_NCHITTEST:
            // The whole window counts as client area, so mouse messages arrive here whatever the
            // static would have answered.
            return HTCLIENT;
        case WM_ERASEBKGND:
            // Paint fills the background itself, so erasing first would just add flicker.
            return 1;
        case WM_PAINT:
            Paint();
            return 0;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: {
            // The coordinates are signed 16-bit values, hence the casts to short before they
            // widen.
            const int cell = CellAt(POINT{short(LOWORD(lParam)), short(HIWORD(lParam))});
            if (cell < 0 || m_kind == Kind::Current)
                return 0;
            // The fields are filled before OnOK runs, because OnOK reads the colour back from
            // them.
            m_dialog->Choose(Colour(cell), true);
            if (message == WM_LBUTTONDBLCLK)
                m_dialog->OnOK();
            return 0;
        }
        default:
            return CWnd::WindowProc(message, wParam, lParam);
        }
    }
    // The object is created with new and belongs to its window once subclassed, so it goes when
    // the window does.
    void PostNcDestroy() override { delete this; }

private:
    COLORREF Colour(int cell) const
    {
        switch (m_kind) {
        // Custom cells run from 0 to 15, so an array supplied in lpCustColors needs 16 entries.
        case Kind::Custom: return m_dialog->Custom()[cell];
        case Kind::Current: return m_dialog->GetColor();
        default: return CColorDialog::kBasicColours[cell];
        }
    }
    RECT Cell(int cell) const
    {
        RECT client{};
        GetClientRect(&client);
        // Whole-pixel cells can leave a strip at the right and bottom that belongs to no cell. A
        // client 165 wide with 8 columns gives cells of 20 and leaves 5 pixels over, where CellAt
        // returns -1. With 8 columns, cell 10 is column 2 of row 1.
        const int w = (client.right - client.left) / m_columns, h = (client.bottom - client.top) / m_rows;
        const int x = client.left + (cell % m_columns) * w, y = client.top + (cell / m_columns) * h;
        return RECT{x, y, x + w, y + h};
    }
    int CellAt(POINT p) const
    {
        for (int i = 0; i < m_columns * m_rows; ++i) {
            const RECT r = Cell(i);
            if (CRect(r).PtInRect(p))
                return i;
        }
        return -1;
    }
    void Paint()
    {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(m_hWnd, &ps);
        if (CDC* dc = CDC::FromHandle(hdc)) {
            RECT client{};
            GetClientRect(&client);
            dc->FillSolidRect(&client, Look::kFace);
            const COLORREF chosen = m_dialog->GetColor();
            for (int i = 0; i < m_columns * m_rows; ++i) {
                const RECT r = Cell(i);
                // The 3-pixel margin leaves room for the frame around the chosen colour; the
                // single Current cell needs none and fills its box.
                const int inset = m_kind == Kind::Current ? 0 : 3;
                const RECT swatch{r.left + inset, r.top + inset, r.right - inset, r.bottom - inset};
                dc->FillSolidRect(&swatch, Colour(i));
                Look::DrawEdge(*dc, swatch, Look::Edge::Sunken);
                // The match is by colour, not by position, so equal cells are all framed: RGB(64,
                // 0, 64) stands at both 38 and 46 in the basic table.
                if (m_kind != Kind::Current && Colour(i) == chosen)
                    Look::Frame(*dc, Look::Inset(r, 1), Look::kDarkShadow);
            }
        }
        if (hdc)
            EndPaint(m_hWnd, &ps);
    }

    // Not owned. It also supplies the colours, so a change there shows at the next paint.
    CColorDialog* m_dialog;
    int m_columns;
    int m_rows;
    Kind m_kind;
};

namespace {

// Each entry gives the class, id, x, y, width, height, text and style. The labels with 0xFFFF are
// not looked up by id, while the other ids tie a control to its role in this code; 1 and 2 are
// IDOK and IDCANCEL.
const DialogItemTemplate kItems[] = {
    {"STATIC", 0xFFFF, 6, 6, 110, 9, "&Basic colours:", SS_LEFT},
    {"STATIC", COLOR_BOX1, 6, 16, 110, 78, "", SS_NOTIFY},
    {"STATIC", 0xFFFF, 6, 98, 110, 9, "&Your colours:", SS_LEFT},
    {"STATIC", COLOR_CUSTOM1, 6, 108, 110, 26, "", SS_NOTIFY},
    {"STATIC", 0xFFFF, 126, 6, 60, 9, "Colour:", SS_LEFT},
    {"STATIC", COLOR_CURRENT, 126, 16, 66, 40, "", WS_BORDER},
    {"STATIC", 0xFFFF, 126, 64, 26, 9, "&Red:", SS_LEFT},
    {"EDIT", COLOR_RED, 156, 62, 36, 12, "", WS_TABSTOP | WS_BORDER | ES_NUMBER},
    {"STATIC", 0xFFFF, 126, 80, 26, 9, "&Green:", SS_LEFT},
    {"EDIT", COLOR_GREEN, 156, 78, 36, 12, "", WS_TABSTOP | WS_BORDER | ES_NUMBER},
    {"STATIC", 0xFFFF, 126, 96, 26, 9, "Bl&ue:", SS_LEFT},
    {"EDIT", COLOR_BLUE, 156, 94, 36, 12, "", WS_TABSTOP | WS_BORDER | ES_NUMBER},
    {"BUTTON", COLOR_ADD, 126, 114, 66, 14, "&Add to yours", WS_TABSTOP},
    {"BUTTON", 1, 84, 142, 50, 14, "OK", WS_TABSTOP | BS_DEFPUSHBUTTON},
    {"BUTTON", 2, 142, 142, 50, 14, "Cancel", WS_TABSTOP},
};

// The items reach 192 across and 156 down, which leaves a margin of 6 inside 198 by 162.
const DialogTemplate kTemplate{WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 0, 198, 162, "Colour", "MS Sans Serif", 8, kItems};

}  // namespace

CColorDialog::CColorDialog(COLORREF initial, DWORD flags, CWnd* parent)
{
    m_pParentWnd = parent;
    m_cc.rgbResult = initial;
    m_cc.Flags = flags | CC_RGBINIT;
    // The dialog's own custom cells start white; they are used while lpCustColors is null.
    std::fill(std::begin(m_custom), std::end(m_custom), RGB(255, 255, 255));
}

COLORREF* CColorDialog::Custom()
{
    return m_cc.lpCustColors ? m_cc.lpCustColors : m_custom;
}

void CColorDialog::SetCurrentColor(COLORREF colour)
{
    Choose(colour, true);
}

INT_PTR CColorDialog::DoModal()
{
    const DialogTemplate* layout = &kTemplate;
    CString templateName;
    if ((m_cc.Flags & CC_ENABLETEMPLATE) && m_cc.lpTemplateName) {
        // A template named by number is written as "#" and the number, so 120 becomes "#120" in
        // the request and the warning.
        if (IS_INTRESOURCE(m_cc.lpTemplateName))
            templateName.Format("#%u", unsigned(reinterpret_cast<uintptr_t>(m_cc.lpTemplateName)));
        else
            templateName = m_cc.lpTemplateName;
        if (const DialogTemplate* own = FindDialogTemplate(m_cc.hInstance, m_cc.lpTemplateName))
            layout = own;
        else
            fprintf(stderr, "kestrin: colour dialog template %s not found; the standard layout is used\n", templateName.c_str());
    }
    if (ModalIsAutomated()) {
        ColorDialogRequest request;
        request.owner = ModalOwner();
        request.initial = m_cc.rgbResult;
        request.flags = m_cc.Flags;
        request.templateName = templateName;
        ModalAutomation* automation = GetModalAutomation();
        std::optional<ColorDialogAnswer> answer = automation ? automation->AnswerColorDialog(request) : std::nullopt;
        // No automation, or one without an answer, is reported and counts as Cancel, so the caller
        // isn't left waiting.
        if (!answer) {
            ReportUnansweredModal("colour dialog", "Colour");
            return IDCANCEL;
        }
        if (!answer->ok)
            return IDCANCEL;
        m_cc.rgbResult = answer->colour & 0xFFFFFF;
        return IDOK;
    }
    InitModalIndirect(layout, m_pParentWnd);
    // Choose writes to m_cc.rgbResult while the dialog is still open, so Cancel has to put the old
    // colour back. Colours added to the custom cells stay.
    const COLORREF before = m_cc.rgbResult;
    const INT_PTR result = CDialog::DoModal();
    if (result != IDOK)
        m_cc.rgbResult = before;
    // Any result but IDOK, such as a failure to open, reaches the caller as IDCANCEL.
    return result == IDOK ? IDOK : IDCANCEL;
}

BOOL CColorDialog::OnInitDialog()
{
    const struct {
        UINT id;
        int columns, rows;
        ColorSwatches::Kind kind;
    } grids[] = {{COLOR_BOX1, 8, 6, ColorSwatches::Kind::Basic},
                 {COLOR_CUSTOM1, 8, 2, ColorSwatches::Kind::Custom},
                 {COLOR_CURRENT, 1, 1, ColorSwatches::Kind::Current}};
    // The cell counts must fit the arrays behind them: 8 by 6 for 48 basic colours, 8 by 2 for 16
    // custom ones. A static that the template leaves out is skipped.
    for (const auto& grid : grids) {
        if (HWND box = ::GetDlgItem(m_hWnd, int(grid.id))) {
            auto* swatches = new ColorSwatches(this, grid.columns, grid.rows, grid.kind);
            // Without a window PostNcDestroy won't run, so a failed subclassing has to delete the
            // object here.
            if (!SubclassWindow(*swatches, box))
                delete swatches;
        }
    }
    for (UINT id : {COLOR_RED, COLOR_GREEN, COLOR_BLUE})
        SendDlgItemMessage(int(id), EM_LIMITTEXT, 3);
    Choose(m_cc.rgbResult, true);
    return TRUE;
}

void CColorDialog::Choose(COLORREF colour, bool updateFields)
{
    // Drops the top byte, which holds no colour part: 0x02FF8040 is kept as 0x00FF8040.
    m_cc.rgbResult = colour & 0xFFFFFF;
    // Before the dialog opens, storing the colour is enough; OnInitDialog shows it later.
    if (!m_hWnd)
        return;
    if (updateFields) {
        // Setting a field raises EN_CHANGE. Without this flag, ReadFields would run after the
        // first field and mix the new red with the old green and blue.
        m_updating = true;
        SetDlgItemInt(int(COLOR_RED), GetRValue(colour), FALSE);
        SetDlgItemInt(int(COLOR_GREEN), GetGValue(colour), FALSE);
        SetDlgItemInt(int(COLOR_BLUE), GetBValue(colour), FALSE);
        m_updating = false;
    }
    for (UINT id : {COLOR_BOX1, COLOR_CUSTOM1, COLOR_CURRENT}) {
        if (HWND box = ::GetDlgItem(m_hWnd, int(id)))
            ::InvalidateRect(box, nullptr, FALSE);
    }
}

void CColorDialog::ReadFields()
{
    // A template may have no fields. OnOK calls this too, and without this test the absent parts
    // would read as 0 and turn the chosen colour black.
    if (m_updating || !::GetDlgItem(m_hWnd, int(COLOR_RED)))
        return;
    auto part = [&](UINT id) {
        BOOL ok = FALSE;
        const UINT value = GetDlgItemInt(int(id), &ok, FALSE);
        // Three digits allow up to 999, so 300 counts as 255, and an empty field counts as 0.
        return ok ? int(std::min<UINT>(value, 255)) : 0;
    };
    // The fields aren't rewritten here, as that would change the text under the user's typing.
    Choose(RGB(part(COLOR_RED), part(COLOR_GREEN), part(COLOR_BLUE)), false);
}

void CColorDialog::AddCustom()
{
    Custom()[m_nextCustom] = m_cc.rgbResult;
    // After the sixteenth colour the next one replaces the first: (15 + 1) % 16 is 0.
    m_nextCustom = (m_nextCustom + 1) % 16;
    if (HWND box = ::GetDlgItem(m_hWnd, int(COLOR_CUSTOM1)))
        ::InvalidateRect(box, nullptr, FALSE);
}

void CColorDialog::OnOK()
{
    ReadFields();
    EndDialog(IDOK);
}

BOOL CColorDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    if ((id == COLOR_RED || id == COLOR_GREEN || id == COLOR_BLUE) && code == EN_CHANGE) {
        ReadFields();
        return TRUE;
    }
    if (id == COLOR_ADD && code == BN_CLICKED) {
        AddCustom();
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}
