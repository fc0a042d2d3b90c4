// The colour dialog: answered headless (with what it was opened on recorded), and worked for
// real through its fields and swatches, in its own layout and in a program's template.
#include "Framework.h"
#include "support/HeadlessDialogs.h"

#include <gtest/gtest.h>

namespace {

// A program's own layout: only the fields and buttons, no swatches.
const DialogItemTemplate kOwnItems[] = {
    {"EDIT", COLOR_RED, 10, 10, 30, 12, "", WS_TABSTOP | WS_BORDER},
    {"EDIT", COLOR_GREEN, 10, 26, 30, 12, "", WS_TABSTOP | WS_BORDER},
    {"EDIT", COLOR_BLUE, 10, 42, 30, 12, "", WS_TABSTOP | WS_BORDER},
    {"STATIC", COLOR_CURRENT, 50, 10, 30, 30, "", WS_BORDER},
    {"BUTTON", IDOK, 10, 60, 40, 14, "OK", WS_TABSTOP | BS_DEFPUSHBUTTON},
    {"BUTTON", IDCANCEL, 54, 60, 40, 14, "Cancel", WS_TABSTOP},
};
const DialogTemplate kOwn{WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 0, 100, 80, "Fade box colour", "MS Sans Serif", 8, kOwnItems};
// The template is registered under 9517, the number the tests pass through MAKEINTRESOURCE. The
// registration is a namespace-scope object, so it is in place before any test runs.
const ResourceEntry kEntries[] = {DialogResource(9517, kOwn)};
const ResourceRegistration kRegistration(kEntries);

TEST(ColorDialogTest, AnsweredHeadlessWithWhatItWasOpenedOnRecorded)
{
    HeadlessDialogs dialogs;
    // Answers are queued before the dialogs open and used up in order: the first DoModal gets the
    // colour, the second the cancel.
    dialogs.ExpectColorDialog(RGB(10, 20, 30));
    dialogs.ExpectColorDialogCancel();
    CColorDialog dialog(RGB(200, 100, 50), CC_FULLOPEN | CC_ENABLETEMPLATE);
    dialog.m_cc.lpTemplateName = MAKEINTRESOURCE(9517);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.GetColor(), RGB(10, 20, 30));
    const ColorDialogRequest& shown = dialogs.ColorDialogs().at(0);
    EXPECT_EQ(shown.initial, RGB(200, 100, 50));
    EXPECT_EQ(shown.flags & (CC_FULLOPEN | CC_ENABLETEMPLATE), CC_FULLOPEN | CC_ENABLETEMPLATE);
    // A template named by number rather than by string is recorded as "#" and the number.
    EXPECT_EQ(shown.templateName, "#9517");

    CColorDialog cancelled(RGB(1, 2, 3));
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
    EXPECT_EQ(cancelled.GetColor(), RGB(1, 2, 3)) << "a cancelled dialog keeps the colour";
}

// Runs `script` inside the real dialog once it shows.
template <typename Base>
class Scripted : public Base {
public:
    using Base::Base;
    // Must be set before DoModal, since calling an empty std::function throws.
    std::function<void(DialogDriver&)> script;

protected:
    BOOL OnInitDialog() override
    {
        const BOOL result = Base::OnInitDialog();
        // Posted rather than run here, so the script starts from the message loop after
        // OnInitDialog has returned and the fields are filled.
        this->PostMessage(WM_APP);
        return result;
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // WM_APP is used up here and does not reach Base. The script has to end the dialog itself,
        // by a click or a key, or DoModal would not return.
        if (message == WM_APP) {
            DialogDriver d(this->m_hWnd);
            script(d);
            return 0;
        }
        return Base::WindowProc(message, wParam, lParam);
    }
};

class InteractiveColour : public ::testing::Test {
protected:
    // Makes DoModal run the real dialog instead of taking a queued answer. TearDown switches it
    // back, so later tests are headless again.
    void SetUp() override { SetModalInteractive(true); }
    void TearDown() override { SetModalInteractive(false); }
};

TEST_F(InteractiveColour, TheFieldsShowAndSetTheColour)
{
    Scripted<CColorDialog> dialog(RGB(255, 128, 0));
    dialog.script = [](DialogDriver& d) {
        EXPECT_EQ(d.Text(COLOR_RED), "255");
        EXPECT_EQ(d.Text(COLOR_GREEN), "128");
        EXPECT_EQ(d.Text(COLOR_BLUE), "0");
        // Changes blue alone. The result RGB(255, 128, 64) shows that the typed value is taken up
        // and the two untouched fields keep theirs.
        d.SetText(COLOR_BLUE, "64");
        d.Click(IDOK);
    };
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.GetColor(), RGB(255, 128, 64));
}

TEST_F(InteractiveColour, AClickOnABasicColourChoosesIt)
{
    Scripted<CColorDialog> dialog(RGB(0, 0, 0));
    dialog.script = [](DialogDriver& d) {
        HWND grid = d.Item(COLOR_BOX1);
        RECT r{};
        GetClientRect(grid, &r);
        // The second cell of the first row.
        const int w = r.right / 8, h = r.bottom / 6;
        // The grid is taken as 8 columns by 6 rows. x = w + w / 2 is the middle of the second
        // column and y = h / 2 the middle of the first row, which is index 1 in kBasicColours.
        SendMessage(grid, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(w + w / 2, h / 2));
        // The click has already reached the fields, as red went from 0 to 255. Escape then
        // discards it, so GetColor still gives the opening black.
        EXPECT_EQ(d.Text(COLOR_RED), "255");
        d.Key(VK_ESCAPE);
    };
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.GetColor(), RGB(0, 0, 0));
    EXPECT_EQ(CColorDialog::kBasicColours[1], RGB(255, 255, 128));
}

TEST_F(InteractiveColour, TheProgramsOwnTemplateGivesTheLayout)
{
    Scripted<CColorDialog> dialog(RGB(9, 8, 7), CC_ENABLETEMPLATE);
    dialog.m_cc.lpTemplateName = MAKEINTRESOURCE(9517);
    CString caption;
    dialog.script = [&](DialogDriver& d) {
        // Copied out while the dialog exists, because the window is gone by the time DoModal
        // returns.
        caption = d.Snapshot().caption;
        EXPECT_EQ(d.Text(COLOR_RED), "9");
        d.SetText(COLOR_GREEN, "200");
        // Return presses the template's default button, which is IDOK.
        d.Key(VK_RETURN);
    };
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(caption, "Fade box colour");
    EXPECT_EQ(dialog.GetColor(), RGB(9, 200, 7));
}

}  // namespace
