// A document window that shows a dialog as its whole client.
#include "windows/GenericDlgWindow.h"

#include "Framework.h"
#include "support/HeadlessBoxes.h"
#include "support/Pump.h"

#include <gtest/gtest.h>

namespace {

// Registers a small dialog as resource 9301 and checks that a document window made around it takes
// its size, title and parent as asked. The items, the template, the entry and the registration are
// static objects built in this order before the test runs, so the dialog can be found by its
// number.
const DialogItemTemplate kItems[] = {
    {"LISTBOX", 1200, 4, 4, 150, 80, "", WS_TABSTOP | WS_BORDER | WS_VSCROLL},
    {"BUTTON", IDOK, 4, 88, 50, 14, "Close", WS_TABSTOP},
};
const DialogTemplate kTemplate{WS_CHILD | WS_VISIBLE, 0, 0, 0, 160, 106, "", "MS Sans Serif", 8, kItems};
const ResourceEntry kEntries[] = {DialogResource(9301, kTemplate)};
const ResourceRegistration kRegistration(kEntries);

// The window opens in the main frame: the application's main window.
CWinApp theApp("Kestrin");

TEST(GenericDlgWindow, TheClientTakesTheDialogsSize)
{
    HeadlessBoxes boxes;
    PumpPending();
    auto* frame = new CMDIFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, "Kestrin", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 900, 700)));
    theApp.m_pMainWnd = frame;
    CDialog dialog;
    auto* window = new CGenericDlgWindow;
    ASSERT_TRUE(window->Create(&dialog, 9301, "Links"));
    // Kept for the last check, when the window object may be gone.
    const HWND handle = window->m_hWnd;

    EXPECT_EQ(window->GetParent()->m_hWnd, frame->m_hWndMDIClient);
    EXPECT_FALSE(window->IsWindowVisible());  // made hidden: the caller shows it when filled
    CString title;
    window->GetWindowText(title);
    EXPECT_EQ(title, "Links");
    // Without a sizing border the user cannot pull the client away from the dialog's size.
    EXPECT_EQ(window->GetStyle() & WS_THICKFRAME, 0u);

    ASSERT_NE(dialog.m_hWnd, nullptr);
    EXPECT_EQ(dialog.GetParent(), window);
    CRect client, inner;
    window->GetClientRect(&client);
    dialog.GetWindowRect(&inner);
    // Template sizes are dialog units, not pixels, so the client is measured against the dialog as
    // it was made.
    EXPECT_EQ(client.Width(), inner.Width());
    EXPECT_EQ(client.Height(), inner.Height());
    EXPECT_NE(dialog.GetDlgItem(1200), nullptr);

    // Takes its document windows down with it.
    frame->DestroyWindow();
    theApp.m_pMainWnd = nullptr;
    PumpPending();
    EXPECT_FALSE(::IsWindow(handle));
}

}  // namespace
