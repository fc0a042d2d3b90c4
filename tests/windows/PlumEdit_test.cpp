// The client's edit control: formatting keys and automatic indentation as the user types.
#include "windows/PlumEdit.h"

#include "Framework.h"
#include "support/HeadlessDialogs.h"
#include "support/Pump.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One key typed into a prepared text. The text must hold either a caret mark or a bracketed
// selection, since the test works out the selection from them.
struct TypingCase {
    const char* name;
    const char* text;       // before typing, "|" marks the caret, "[...]" a selection
    UINT ch;
    const char* expected;   // the whole text afterwards
};

// Lets GoogleTest print the case by its name in a failure message.
std::ostream& operator<<(std::ostream& os, const TypingCase& c) { return os << c.name; }

class PlumEditTyping : public ::testing::TestWithParam<TypingCase> {
protected:
    void SetUp() override
    {
        PumpPending();
        ASSERT_TRUE(parent.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, RECT{0, 0, 300, 200}, nullptr, 0));
        // ES_WANTRETURN with ES_MULTILINE makes Enter a line break in the edit itself, which the
        // indentation cases depend on.
        ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL,
                                RECT{0, 0, 300, 200}, &parent, 1));
    }
    // Destroying the parent takes the child edit's window with it, while both C++ objects still
    // exist.
    void TearDown() override { parent.DestroyWindow(); }

    CWnd parent;
    CPlumEdit edit;
};

TEST_P(PlumEditTyping, GivesTheText)
{
    std::string text = GetParam().text;
    int start, end;
    // Both brackets are cut out, which moves the end of the selection one to the left. "a[bcd]e"
    // has its brackets at 1 and 5, so the text becomes "abcde" with the selection from 1 to 4.
    if (auto open = text.find('['); open != std::string::npos) {
        const auto close = text.find(']');
        text = text.substr(0, open) + text.substr(open + 1, close - open - 1) + text.substr(close + 1);
        start = int(open);
        end = int(close - 1);
    } else {
        start = end = int(text.find('|'));
        text.erase(std::size_t(start), 1);
    }
    edit.SetWindowText(text.c_str());
    edit.SetSel(start, end);
    // WM_CHAR is sent straight to the control, so no keyboard translation is involved and the text
    // is final when the call returns.
    edit.SendMessage(WM_CHAR, GetParam().ch, 1);
    CString result;
    edit.GetWindowText(result);
    EXPECT_EQ(std::string(result.c_str()), std::string(GetParam().expected));
}

// Some expected strings are split in two, as in "\x02" "c", because a hex escape takes in every
// hex digit that follows: "\x02c" would be the single character 0x2C. In the Enter cases the
// indent comes from the line with the caret, so the second line of "a\r\n  b" gives two spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlumEditTyping,
    ::testing::Values(TypingCase{"bold", "ab|c", 2, "ab\x02" "c"},
                      TypingCase{"underline_for_tab", "|x", 9, "\x1fx"},
                      TypingCase{"colour", "x|", 11, "x\x03"},
                      TypingCase{"reverse", "x|", 18, "x\x16"},
                      TypingCase{"plain", "x|", 19, "x\x0f"},
                      TypingCase{"code_replaces_the_selection", "a[bcd]e", 2, "a\x02" "e"},
                      TypingCase{"plain_character", "a|", 'z', "az"},
                      TypingCase{"enter_keeps_the_indent", "    x = 1|", '\r', "    x = 1\r\n    "},
                      TypingCase{"enter_after_a_closing_brace", "      }|", '\r', "      }\r\n    "},
                      TypingCase{"enter_after_an_unindented_brace", "}|", '\r', "}\r\n"},
                      TypingCase{"enter_after_a_brace_one_space_in", " }|", '\r', " }\r\n"},
                      TypingCase{"enter_in_the_second_line", "a\r\n  b|", '\r', "a\r\n  b\r\n  "},
                      TypingCase{"brace_after_text", "  if x|", '{', "  if x  {"},
                      TypingCase{"brace_on_a_blank_line", "  |", '{', "  {"},
                      TypingCase{"brace_on_an_empty_line", "|", '{', "{"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// In a dialog (the script editor is a page of one) Tab is still the underline key of the edit,
// and Shift+Tab is how the keyboard leaves it.
enum : UINT { kSource = 100, kCompile = 101 };
const DialogItemTemplate kEditorItems[] = {
    {"EDIT", kSource, 5, 5, 150, 60, "", WS_TABSTOP | WS_BORDER | ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL},
    {"BUTTON", kCompile, 5, 70, 50, 14, "Compile", WS_TABSTOP},
};
const DialogTemplate kEditor{WS_POPUP | WS_CAPTION, 0, 0, 0, 160, 90, "Editor", "MS Sans Serif", 8, kEditorItems};
// The item list, template, entries and registration are built from top to bottom within this file,
// so what the registration refers to exists before a test opens the dialog by its number, 9701.
const ResourceEntry kEditorEntries[] = {DialogResource(9701, kEditor)};
const ResourceRegistration kEditorRegistration(kEditorEntries);

TEST(PlumEditInADialog, TabTypesTheUnderlineCodeAndShiftTabLeaves)
{
    PumpPending();
    CDialog dialog(9701);
    ASSERT_TRUE(dialog.Create(9701, nullptr));
    CPlumEdit source;
    // The dialog has already created a plain EDIT control; subclassing puts the CPlumEdit object
    // behind that existing window, so its key handling takes effect inside a dialog.
    ASSERT_TRUE(source.SubclassDlgItem(kSource, &dialog));
    dialog.ShowWindow(SW_SHOW);
    DialogDriver keys(dialog.m_hWnd);
    ::SetFocus(source.m_hWnd);
    keys.Type("a");
    keys.Key(VK_TAB);
    keys.Type("b");
    // Tab has left code 0x1F between the two letters, and the next check shows that the focus did
    // not move on to the button.
    EXPECT_EQ(std::string(keys.Text(kSource).c_str()), "a\x1f" "b");
    EXPECT_EQ(::GetFocus(), source.m_hWnd);
    keys.Key(VK_TAB, VK_SHIFT);
    // The dialog has two tab stops, so going back from the first one wraps round to the Compile
    // button. The text check after it shows that Shift+Tab inserted no second code.
    EXPECT_EQ(GetDlgCtrlID(::GetFocus()), int(kCompile));
    EXPECT_EQ(std::string(keys.Text(kSource).c_str()), "a\x1f" "b");
    // The object lets go of the control while its window still exists. At the end of the scope
    // source is destroyed before dialog, being declared after it.
    source.UnsubclassWindow();
    dialog.DestroyWindow();
}

}  // namespace
