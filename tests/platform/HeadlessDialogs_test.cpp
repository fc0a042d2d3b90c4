// The test helper that answers modal dialogs: a dialog nobody expected fails the test with its
// caption and closes instead of waiting; an answer nobody asked for fails it too; each dialog
// is recorded as it showed.
#include "Framework.h"
#include "support/HeadlessDialogs.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

// Runs real modal dialogs and popup menus against the answers queued in a HeadlessDialogs object.
// Each failing case puts the helper in an inner block inside EXPECT_NONFATAL_FAILURE, so that
// failures raised while the block runs, and those raised when the helper is destroyed at its end,
// are caught and matched by a part of their text. The dialog comes from a template in memory,
// registered under id 9701 during static initialisation, which is how CDialog(9701) finds it.
const DialogItemTemplate kItems[] = {
    {"STATIC", 100, 10, 10, 80, 10, "Are you ready?", SS_LEFT},
    {"BUTTON", IDOK, 10, 30, 40, 14, "OK", WS_TABSTOP | BS_DEFPUSHBUTTON},
};
const DialogTemplate kTemplate{WS_POPUP | WS_CAPTION, 0, 0, 0, 100, 50, "Question", "MS Sans Serif", 8, kItems};
const ResourceEntry kEntries[] = {DialogResource(9701, kTemplate)};
const ResourceRegistration kRegistration(kEntries);

TEST(HeadlessDialogsTest, AnUnexpectedDialogFailsTheTestWithItsCaptionAndCloses)
{
    // Starts as 0, so an IDCANCEL afterwards can only have come from DoModal.
    INT_PTR result = 0;
    EXPECT_NONFATAL_FAILURE(
        {
            HeadlessDialogs dialogs;
            CDialog dialog(9701);
            result = dialog.DoModal();
        },
        "unexpected dialog \"Question\"");
    EXPECT_EQ(result, IDCANCEL);
}

TEST(HeadlessDialogsTest, ADialogThatStaysOpenAfterItsAnswerFails)
{
    // The answer is taken but does nothing, so the dialog is still open when the function returns.
    EXPECT_NONFATAL_FAILURE(
        {
            HeadlessDialogs dialogs;
            dialogs.ExpectDialog("Question", [](DialogDriver&) {});
            CDialog dialog(9701);
            dialog.DoModal();
        },
        "stayed open after its answer");
}

TEST(HeadlessDialogsTest, AnAnswerNoDialogTookFailsTheTest)
{
    // No dialog runs here, so the unused answer can only come to light when the helper is
    // destroyed at the closing brace.
    EXPECT_NONFATAL_FAILURE(
        {
            HeadlessDialogs dialogs;
            dialogs.ExpectDialog("Question", [](DialogDriver& d) { d.Click(IDOK); });
        },
        "never asked for");
}

TEST(HeadlessDialogsTest, AnswersAreTakenInOrderAndDialogsAreRecorded)
{
    HeadlessDialogs dialogs;
    dialogs.ExpectDialog(9701u, [](DialogDriver& d) { d.Click(IDOK); });
    dialogs.ExpectMenuDismissed();
    CDialog dialog(9701);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, 1, "Item");
    // With TPM_RETURNCMD the result is the chosen command; the one item has id 1, so 0 means that
    // nothing was chosen.
    EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 0, 0, 0, nullptr, nullptr), 0);
    // The dismissed menu adds no record. This is an ASSERT because the lines below index the first
    // element.
    ASSERT_EQ(dialogs.Dialogs().size(), 1u);
    EXPECT_EQ(dialogs.Dialogs()[0].caption, "Question");
    EXPECT_EQ(dialogs.Dialogs()[0].Control(100)->text, "Are you ready?");
    EXPECT_EQ(dialogs.Dialogs()[0].Control(IDOK)->kind, "Button");
    EXPECT_EQ(dialogs.Pending(), 0u);
}

TEST(HeadlessDialogsTest, AMenuWhereADialogWasExpectedFails)
{
    // Exactly one failure is allowed. The menu must therefore leave the file answer queued: if it
    // used that answer up, CFileDialog would be unexpected too and fail a second time. The message
    // shows the label without its ampersand.
    EXPECT_NONFATAL_FAILURE(
        {
            HeadlessDialogs dialogs;
            dialogs.ExpectFileDialog("x.txt");
            CMenu menu;
            menu.CreatePopupMenu();
            menu.AppendMenu(MF_STRING, 1, "&Item");
            TrackPopupMenu(menu, TPM_RETURNCMD, 0, 0, 0, nullptr, nullptr);
            CFileDialog file(TRUE);
            file.DoModal();
        },
        "unexpected popup menu \"Item\"");
}

}  // namespace
