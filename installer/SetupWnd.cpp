/*
 * Runs the setup window from the first search to the exit code. Creation puts up a disabled field
 * and button and starts a timer; its tick looks for an earlier installation and then enables "Go".
 * "Go" runs the whole installation inside its handler, while SetupFlow reports back through Status
 * and Progress, which store what they are told and repaint at once. Destroying the window posts
 * the quit message with m_exitCode, so that must be set first.
 */
#include "SetupWnd.h"

#include "gfx/DC.h"
#include "gfx/Rect.h"
#include "ui/AdjustWindowRect.h"
#include "ui/ControlMessageMap.h"
#include "ui/MessageBox.h"
#include "ui/PaintDC.h"
#include "ui/SystemMetrics.h"

namespace {

constexpr UINT_PTR kSearchTimer = 1;
// Status numbers these boxes from 1, this array from 0. Both are 92 x 22 pixels, and the second
// begins at row 136, where the first ends.
constexpr RECT kStatusBoxes[2] = {{292, 114, 384, 136}, {292, 136, 384, 158}};
constexpr RECT kBand = {0, 195, SetupFlow::kBandWidth, 221};

const char* const kExistingFound =
    "An existing version of Kestrin or Plumwick was found on your system.\n\nIf you have not configured it very much, "
    "we recommend that you exit this installer by clicking No, uninstall the existing copy of Kestrin or Plumwick "
    "by running kestrin-uninstall in its folder, and then begin the install process again. Otherwise you can "
    "continue and your settings, log files etc. will be maintained, but you'll miss out on some minor changes made "
    "to the default settings.\n\nContinue with install?";

}  // namespace

BEGIN_MESSAGE_MAP(CSetupWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_PAINT()
    ON_WM_TIMER()
    ON_WM_DESTROY()
    ON_BN_CLICKED(CSetupWnd::kGoId, OnGo)
END_MESSAGE_MAP()

CSetupWnd::CSetupWnd(std::string programPath, PayloadDirectory directory, const Background& background)
    : m_programPath(std::move(programPath)), m_directory(std::move(directory)), m_background(background)
{
}

BOOL CSetupWnd::CreateSetup()
{
    const DWORD style = WS_POPUP | WS_DLGFRAME;
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);
    // Enlarged by the frame so that the client area is 383 x 232, still centred.
    RECT frame = {0, 0, kWidth, kHeight};
    // The adjusted rectangle usually starts at negative coordinates, so the size is taken as a
    // difference. With a frame of 3 pixels, left is -3 and right 386, which gives a width of 389.
    AdjustWindowRect(&frame, style, FALSE);
    const int width = frame.right - frame.left, height = frame.bottom - frame.top;
    if (!CreateEx(0, nullptr, "Kestrin setup", style, (screenWidth - width) / 2, (screenHeight - height) / 2, width,
                  height, nullptr, 0))
        return FALSE;
    ShowWindow(SW_SHOW);
    UpdateWindow();
    return TRUE;
}

int CSetupWnd::OnCreate(LPCREATESTRUCT cs)
{
    if (CWnd::OnCreate(cs) == -1)
        return -1;
    m_field.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_DISABLED | ES_CENTER | ES_AUTOHSCROLL,
                   CRect(0, 195, 292, 220), this, kFieldId);
    m_field.SetWindowText("Searching for program, please wait...");
    m_go.Create("Go", WS_CHILD | WS_VISIBLE | WS_DISABLED | BS_PUSHBUTTON, CRect(292, 195, 383, 220), this, kGoId);
    // The search waits for a timer so that the window can appear with its "please wait" text
    // first; until then both controls stay disabled.
    SetTimer(kSearchTimer, 100, nullptr);
    return 0;
}

void CSetupWnd::OnTimer(UINT_PTR id)
{
    if (id != kSearchTimer)
        return;
    // Stopped before the search and the question: the message box handles messages while it is
    // open, and a further tick would start a second search.
    KillTimer(kSearchTimer);
    const std::string existing = SetupFlow::FindExisting();
    if (!existing.empty()) {
        // The field stays disabled here, so an installation over an existing one goes into the
        // folder found. Answering No closes the window with m_exitCode still 0.
        m_fresh = false;
        m_field.SetWindowText(existing.c_str());
        if (MessageBox(kExistingFound, "Installing over existing", MB_YESNO | MB_ICONQUESTION) != IDYES) {
            DestroyWindow();
            return;
        }
    } else {
        m_fresh = true;
        m_field.SetWindowText(SetupFlow::DefaultFolder().c_str());
        m_field.EnableWindow(TRUE);
    }
    m_go.EnableWindow(TRUE);
}

void CSetupWnd::OnGo()
{
    CString text;
    m_field.GetWindowText(text);
    m_field.ShowWindow(SW_HIDE);
    m_installing = true;
    m_band = 0;
    Show();
    m_go.EnableWindow(FALSE);
    // The flow gets its own copy of the directory, so the window still has one when the user has
    // to choose another folder and presses "Go" again.
    SetupFlow flow(m_programPath, m_directory, GetSafeHwnd(), this);
    const int result = flow.Install(text.c_str(), m_fresh);
    if (result < 0) {
        // Another folder, please.
        m_installing = false;
        m_field.ShowWindow(SW_SHOW);
        m_field.SetFocus();
        m_go.EnableWindow(TRUE);
        Show();
        return;
    }
    // Stored before the window is destroyed, because OnDestroy passes it to PostQuitMessage.
    m_exitCode = result;
    DestroyWindow();
}

void CSetupWnd::Status(int box, bool on)
{
    if (box >= 1 && box <= 2)
        m_status[box - 1] = on;
    Show();
}

void CSetupWnd::Progress(int width)
{
    m_band = width;
    Show();
}

void CSetupWnd::Show()
{
    // The installation does not return to the message loop between reports, so the repaint is
    // forced here. No erasing is needed, as OnPaint covers the area with the picture.
    Invalidate(FALSE);
    UpdateWindow();
}

void CSetupWnd::OnPaint()
{
    CPaintDC dc(this);
    m_background.PaintBackground(&dc, 0, 0);
    // Inverting works because the picture has just been painted afresh; on top of an earlier
    // inversion it would switch the highlight off.
    for (int i = 0; i < 2; ++i)
        if (m_status[i])
            dc.InvertRect(&kStatusBoxes[i]);
    if (m_installing) {
        // Two rectangles together fill the 292 pixels. With m_band at 73, the first 73 are black
        // and the remaining 219 white.
        dc.FillSolidRect(kBand.left, kBand.top, m_band, kBand.bottom - kBand.top, RGB(0, 0, 0));
        dc.FillSolidRect(kBand.left + m_band, kBand.top, kBand.right - kBand.left - m_band, kBand.bottom - kBand.top,
                         RGB(255, 255, 255));
    }
}

void CSetupWnd::OnDestroy()
{
    CWnd::OnDestroy();
    PostQuitMessage(m_exitCode);
}

// Must not delete the object: the application's unique_ptr owns it, and ExitInstance still asks it
// for the exit code after the window is gone.
void CSetupWnd::PostNcDestroy() {}
