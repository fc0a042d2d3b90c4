// The open and save dialogs: filters, the default extension, the overwrite question, files that
// must exist, the folder a proposed name carries, and the dialog worked for real.
#include "Framework.h"
#include "display/headless/HeadlessDisplay.h"
#include "support/HeadlessBoxes.h"
#include "support/HeadlessDialogs.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

#include <sys/stat.h>

namespace {

void Touch(const std::string& path)
{
    // The stream is a temporary, so the file is written and closed by the end of this statement.
    std::ofstream(path) << "x";
}

TEST(FileDialogTest, FiltersParseIntoDescriptionsAndPatterns)
{
    // Fields alternate between description and patterns, and the empty field after the last bar
    // ends the list. "Logs" is therefore paired with "*.log;*.txt", which stays one string;
    // splitting at the semicolon is left to MatchesPatterns.
    const auto filters = CFileDialog::ParseFilter("Text files (*.txt)|*.txt|Logs|*.log;*.txt||");
    ASSERT_EQ(filters.size(), 2u);
    EXPECT_EQ(filters[0].first, "Text files (*.txt)");
    EXPECT_EQ(filters[0].second, "*.txt");
    EXPECT_EQ(filters[1].second, "*.log;*.txt");
    EXPECT_TRUE(CFileDialog::ParseFilter("").empty());
    EXPECT_TRUE(CFileDialog::ParseFilter("Broken|").empty()) << "a description without a pattern is no filter";

    struct Case {
        const char* name;
        const char* patterns;
        bool matches;
    };
    // A pattern must cover the whole name, so "*.log" refuses "a.logs", and case does not count.
    // "*.*" also takes a name without a dot, and an empty pattern list takes every name.
    const Case cases[] = {
        {"Song.KestrinModule", "*.KestrinModule", true}, {"song.kestrinmodule", "*.KestrinModule", true},
        {"a.log", "*.txt;*.log", true}, {"a.logs", "*.txt;*.log", false}, {"README", "*.*", true}, {"x.raw", "", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CFileDialog::MatchesPatterns(c.name, c.patterns), c.matches) << c.name << " / " << c.patterns;
}

TEST(FileDialogTest, ASaveDialogAddsTheDefaultExtensionAndAsksBeforeReplacing)
{
    TempDir dir;
    Touch(dir.Path() + "/existing.txt");
    HeadlessBoxes boxes;
    HeadlessDialogs dialogs;
    // The user types a name that exists, declines to replace it, and picks another.
    dialogs.ExpectFileDialog("existing");
    // Answers are queued before DoModal, which uses them in order. "existing" becomes existing.txt
    // through the default extension and is on disk, so the box asks; IDNO brings the dialog back,
    // and fresh.txt needs no question.
    boxes.ExpectBox(IDNO);
    dialogs.ExpectFileDialog("fresh");
    CFileDialog dialog(FALSE, "txt", "logs", OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY, "Text files (*.txt)|*.txt||");
    dialog.m_ofn.lpstrTitle = "Save Window Contents As";
    dialog.m_ofn.lpstrInitialDir = dir.Path().c_str();
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.GetPathName(), CString((dir.Path() + "/fresh.txt").c_str()));
    EXPECT_EQ(dialog.GetFileName(), "fresh.txt");
    EXPECT_EQ(dialog.GetFileExt(), "txt");
    EXPECT_EQ(dialog.GetFileTitle(), "fresh");
    // Two names were entered but just the first one existed, hence a single box, which carries the
    // dialog's own title.
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].caption, "Save Window Contents As");
    EXPECT_NE(boxes.Shown()[0].text.Find("already exists"), -1);
    // What the dialog showed.
    const FileDialogRequest& shown = dialogs.FileDialogs().at(0);
    EXPECT_FALSE(shown.open);
    EXPECT_EQ(shown.title, "Save Window Contents As");
    EXPECT_EQ(shown.filter, "Text files (*.txt)|*.txt||");
    EXPECT_EQ(shown.defaultExt, "txt");
    // The first request holds the name proposed to the constructor, not the one typed later.
    EXPECT_EQ(shown.fileName, "logs");
    EXPECT_EQ(shown.initialDir, CString(dir.Path().c_str()));
}

TEST(FileDialogTest, ReplacingWithYesTakesTheExistingFile)
{
    TempDir dir;
    Touch(dir.Path() + "/existing.txt");
    HeadlessBoxes boxes;
    HeadlessDialogs dialogs;
    // The name already has its extension, so none is added. IDYES accepts it at once, and no
    // second dialog answer is queued.
    dialogs.ExpectFileDialog("existing.txt");
    boxes.ExpectBox(IDYES);
    CFileDialog dialog(FALSE, "txt", nullptr, OFN_OVERWRITEPROMPT);
    dialog.m_ofn.lpstrInitialDir = dir.Path().c_str();
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.GetFileName(), "existing.txt");
}

TEST(FileDialogTest, AnOpenDialogInsistsOnAFileThatExists)
{
    TempDir dir;
    Touch(dir.Path() + "/there.KestrinModule");
    HeadlessBoxes boxes;
    HeadlessDialogs dialogs;
    // "missing" is completed to missing.KestrinModule, which is not there, so a box says so and
    // the dialog comes back. The second answer is a full path without an extension; completed the
    // same way, it names the file made above.
    dialogs.ExpectFileDialog("missing");
    boxes.ExpectBox(IDOK);
    dialogs.ExpectFileDialog((dir.Path() + "/there").c_str());
    CFileDialog dialog(TRUE, "KestrinModule", nullptr, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY,
                       "Kestrin script modules (*.KestrinModule)|*.KestrinModule||");
    dialog.m_ofn.lpstrTitle = "Install";
    dialog.m_ofn.lpstrInitialDir = dir.Path().c_str();
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.GetFileName(), "there.KestrinModule");
    // The message names the completed file name, not the bare text that was typed.
    EXPECT_NE(boxes.Shown().at(0).text.Find("missing.KestrinModule"), -1);
    EXPECT_TRUE(dialogs.FileDialogs().at(0).open);
}

TEST(FileDialogTest, AProposedNameWithAFolderStartsInThatFolder)
{
    TempDir dir;
    mkdir((dir.Path() + "/logs").c_str(), 0755);
    HeadlessDialogs dialogs;
    dialogs.ExpectFileDialog("chan");
    // The proposed name is split at the backslash: "logs" is joined to the initial folder and
    // becomes the starting folder, while "chan" stays as the name. The typed "chan" then resolves
    // to logs/chan.txt below the temporary folder.
    CFileDialog dialog(FALSE, "txt", "logs\\chan");
    dialog.m_ofn.lpstrInitialDir = dir.Path().c_str();
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialogs.FileDialogs().at(0).initialDir, CString((dir.Path() + "/logs").c_str()));
    EXPECT_EQ(dialogs.FileDialogs().at(0).fileName, "chan");
    EXPECT_EQ(dialog.GetPathName(), CString((dir.Path() + "/logs/chan.txt").c_str()));
}

TEST(FileDialogTest, CancelAndAFolderThatDoesNotExist)
{
    TempDir dir;
    HeadlessBoxes boxes;
    HeadlessDialogs dialogs;
    dialogs.ExpectFileDialogCancel();
    CFileDialog cancelled(TRUE);
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
    EXPECT_EQ(cancelled.GetPathName(), "");

    // A name in a folder that is not there raises a box and brings the dialog back instead of
    // ending it, so a cancel has to be queued to let DoModal return.
    dialogs.ExpectFileDialog((dir.Path() + "/nowhere/name.txt").c_str());
    boxes.ExpectBox(IDOK);
    dialogs.ExpectFileDialogCancel();
    CFileDialog missingFolder(FALSE);
    EXPECT_EQ(missingFolder.DoModal(), IDCANCEL);
    EXPECT_NE(boxes.Shown().at(0).text.Find("folder does not exist"), -1);
}

TEST(FileDialogTest, TheDialogWorkedForRealListsTheFolderAndTakesATypedName)
{
    TempDir dir;
    Touch(dir.Path() + "/a.txt");
    Touch(dir.Path() + "/b.log");
    mkdir((dir.Path() + "/sub").c_str(), 0755);
    // From here dialogs run their own modal loop instead of taking queued answers. It is
    // process-wide, so it is switched back right after DoModal to keep it from reaching later
    // tests.
    SetModalInteractive(true);
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_POPUP | WS_VISIBLE, RECT{0, 0, 300, 200}, nullptr, 0));
    class Scripted : public CFileDialog {
    public:
        using CFileDialog::CFileDialog;
        std::vector<CString> listed;

    protected:
        BOOL OnInitDialog() override
        {
            const BOOL result = CFileDialog::OnInitDialog();
            // Posted rather than sent, so the script below runs from the dialog's loop after
            // initialisation has returned, with the list already filled.
            PostMessage(WM_APP);
            return result;
        }
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
        {
            if (message == WM_APP) {
                DialogDriver d(m_hWnd);
                // The entries are copied while the dialog is still up, since Return accepts the
                // typed name and ends it.
                listed = d.Items(1120);
                d.Type("typed");
                d.Key(VK_RETURN);
                return 0;
            }
            return CFileDialog::WindowProc(message, wParam, lParam);
        }
    } dialog(FALSE, "txt", nullptr, OFN_OVERWRITEPROMPT, "Text files (*.txt)|*.txt|All files|*.*||", &owner);
    dialog.m_ofn.lpstrInitialDir = dir.Path().c_str();
    EXPECT_EQ(dialog.DoModal(), IDOK);
    SetModalInteractive(false);
    // b.log is left out because the first filter, "*.txt", is the one in force. "typed" gains .txt
    // from the default extension, and as no such file exists the overwrite question does not come
    // up.
    EXPECT_EQ(dialog.listed, (std::vector<CString>{"../", "sub/", "a.txt"})) << "folders first, then the files the filter takes";
    EXPECT_EQ(dialog.GetPathName(), CString((dir.Path() + "/typed.txt").c_str()));
}

}  // namespace
