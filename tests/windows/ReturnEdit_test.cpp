// The dialog edit that hands Enter to its parent.
#include "windows/ReturnEdit.h"

#include "Framework.h"
#include "support/Pump.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class CharRecorder : public CWnd {
public:
    std::vector<std::pair<WPARAM, LPARAM>> chars;
    std::vector<WPARAM> commands;

protected:
    LRESULT OnCharMessage(WPARAM wParam, LPARAM lParam)
    {
        chars.emplace_back(wParam, lParam);
        return 0;
    }
    LRESULT OnCommandMessage(WPARAM wParam, LPARAM)
    {
        commands.push_back(wParam);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CharRecorder, CWnd)
    ON_MESSAGE(WM_CHAR, OnCharMessage)
    ON_MESSAGE(WM_COMMAND, OnCommandMessage)
END_MESSAGE_MAP()

TEST(ReturnEdit, EnterGoesToTheParentAndOtherCharactersAreTyped)
{
    PumpPending();
    CharRecorder parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, RECT{0, 0, 300, 60}, nullptr, 0));
    CReturnEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, RECT{0, 0, 300, 25}, &parent, 7));
    edit.SendMessage(WM_CHAR, 'a', MAKELPARAM(1, 0x1c));
    edit.SendMessage(WM_CHAR, '\r', MAKELPARAM(3, 0x1c));
    CString text;
    edit.GetWindowText(text);
    EXPECT_EQ(text, "a");
    ASSERT_EQ(parent.chars.size(), 1u);
    EXPECT_EQ(parent.chars[0].first, WPARAM('\r'));
    EXPECT_EQ(parent.chars[0].second, LPARAM(MAKELPARAM(3, 0x1c)));
    parent.DestroyWindow();
}

// The Enter key as the message loop meets it, in a dialog around the edit: the dialog's keys
// leave it to the edit, whose character then reaches the parent; the dialog's default button
// is not pressed.
TEST(ReturnEdit, EnterKeyInADialogIsTheEditsNotTheDefaultButtons)
{
    PumpPending();
    CharRecorder dialog;
    ASSERT_TRUE(dialog.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, RECT{0, 0, 300, 60}, nullptr, 0));
    CReturnEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, RECT{0, 0, 300, 25}, &dialog, 7));
    edit.SetFocus();
    ASSERT_EQ(::GetFocus(), edit.m_hWnd);
    MSG key{edit.m_hWnd, WM_KEYDOWN, VK_RETURN, 0x001c0001, 0, {}};
    EXPECT_FALSE(::IsDialogMessage(dialog.m_hWnd, &key)) << "the dialog took Enter for its default button";
    if (!::IsDialogMessage(dialog.m_hWnd, &key)) {
        ::TranslateMessage(&key);
        ::DispatchMessage(&key);
    }
    PumpPending();
    EXPECT_TRUE(dialog.commands.empty());
    ASSERT_EQ(dialog.chars.size(), 1u);
    EXPECT_EQ(dialog.chars[0].first, WPARAM('\r'));
    dialog.DestroyWindow();
}

}  // namespace
