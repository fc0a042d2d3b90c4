// The add-server dialog keeps itself open, with its box, until the answers make a line of
// "Servers.List" that reads back as the same server.
#include "dialogs/AddServerDlg.h"
#include "support/HeadlessBoxes.h"
#include "support/HeadlessDialogs.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One run of the modal dialog is driven through two rounds: first the answers of a Refusal, which
// bring a box and leave the dialog open, then good answers, which close it. The box and the dialog
// script are queued before DoModal, because the script runs inside that call. Once it returns, the
// test checks that the box was the expected one and that the members hold only the second round.
struct Refusal {
    const char* description;
    const char* server;
    const char* port;
    const char* box;  // the caption, or the text, of the box that keeps the dialog open
};

class AddServerDlgRefuses : public testing::TestWithParam<Refusal> {};

TEST_P(AddServerDlgRefuses, UntilTheAnswersReadBack)
{
    const Refusal& r = GetParam();
    HeadlessBoxes boxes;
    boxes.ExpectBox(IDOK);
    HeadlessDialogs dialogs;
    dialogs.ExpectDialog("Add server", [&r](DialogDriver& d) {
        // The port field starts at 7000, before anything is typed.
        EXPECT_EQ(d.Text(CAddServerDlg::kPort), "7000");
        d.SetText(CAddServerDlg::kDescription, r.description);
        d.SetText(CAddServerDlg::kServer, r.server);
        d.SetText(CAddServerDlg::kPort, r.port);
        d.Click(IDOK);
        ASSERT_TRUE(IsWindow(d.Dialog())) << "refused answers keep the dialog open";
        d.SetText(CAddServerDlg::kDescription, "Example net");
        d.SetText(CAddServerDlg::kServer, "irc.example.net");
        d.SetText(CAddServerDlg::kPort, "6667");
        d.Click(IDOK);
    });
    CAddServerDlg dialog;
    ASSERT_EQ(dialog.DoModal(), IDOK);
    // Exactly one box means that the second OK went through without complaint.
    ASSERT_EQ(boxes.Shown().size(), 1u);
    // Either field may match, so one table serves boxes known by their caption and boxes known by
    // their text.
    EXPECT_TRUE(boxes.Shown()[0].caption == r.box || boxes.Shown()[0].text == r.box)
        << r.description << " " << r.server << " " << r.port << ": " << boxes.Shown()[0].text;
    EXPECT_EQ(dialog.m_description, "Example net");
    EXPECT_EQ(dialog.m_server, "irc.example.net");
    EXPECT_EQ(dialog.m_port, 6667);
}

// The last case, 1023, lies just one below the lowest port its box allows.
INSTANTIATE_TEST_SUITE_P(
    Answers, AddServerDlgRefuses,
    testing::Values(Refusal{"Net", "localhost", "7000", "Invalid server name"},
                    Refusal{"Net", "irc.example.net:6667", "7000", "Invalid server name"},
                    Refusal{"Net", "irc example.net", "7000", "Invalid server name"},
                    Refusal{"Net/West", "irc.example.net", "7000", "Invalid description"},
                    Refusal{"", "irc.example.net", "7000", "Invalid description"},
                    Refusal{"Net", "irc.example.net", "1023", "Please enter a number between 1024 and 65535."}));

}  // namespace
