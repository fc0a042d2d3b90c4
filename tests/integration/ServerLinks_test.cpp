// The server-links window against a real network: ngircd with anope's server linked to it.
#include "dialogs/LinksDialog.h"
#include "ServicesClient.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

constexpr int kConnectServer = 1122;

// Every item of a tree with its depth, depth first.
void Walk(const CTreeCtrl& tree, HTREEITEM item, int depth, std::vector<std::pair<std::string, int>>& out)
{
    for (; item; item = tree.GetNextSiblingItem(item)) {
        out.emplace_back(tree.GetItemText(item).str(), depth);
        Walk(tree, tree.GetChildItem(item), depth + 1, out);
    }
}

}  // namespace

class ServerLinksTest : public ServicesClientTest {
protected:
    void SetUp() override
    {
        ServicesClientTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        Connect();
    }

    // The open dialog's tree once it has been built.
    std::vector<std::pair<std::string, int>> TreeOnceBuilt()
    {
        std::vector<std::pair<std::string, int>> items;
        EXPECT_TRUE(PumpUntil([&] {
            items.clear();
            if (!CLinksDialog::Current) return false;
            auto* tree = static_cast<CTreeCtrl*>(CLinksDialog::Current->GetDlgItem(CLinksDialog::kTree));
            Walk(*tree, tree->GetRootItem(), 0, items);
            return items.size() >= 2;
        })) << "no tree of two servers";
        return items;
    }

};

TEST_F(ServerLinksTest, LinksTwiceShowsEachServerOnceUnderTheLocalOne)
{
    Type("/links");
    const std::vector<std::pair<std::string, int>> expected = {{NgircdServer::kServerName, 0},
                                                               {AnopeServices::kServerName, 1}};
    EXPECT_EQ(TreeOnceBuilt(), expected);
    CLinksDialog* first = CLinksDialog::Current;
    ASSERT_NE(first, nullptr);
    CString title;
    first->GetParent()->GetWindowText(title);
    EXPECT_EQ(title, CString("Server links"));
    // The replies went to the dialog, not to the main window's pane as well.
    EXPECT_FALSE(client->HasNote(AnopeServices::kServerName));
    // A server selected in the old tree is not the one a press would change to once it is rebuilt.
    DialogDriver driver(first->m_hWnd);
    driver.SelectTreeItem(CLinksDialog::kTree, AnopeServices::kServerName);
    ASSERT_TRUE(driver.Enabled(CLinksDialog::kChangeServer));

    Type("/links");
    EXPECT_EQ(CLinksDialog::Current, first) << "a second dialog";
    EXPECT_FALSE(first->GetDlgItem(CLinksDialog::kChangeServer)->IsWindowEnabled());
    EXPECT_EQ(TreeOnceBuilt(), expected);
}

TEST_F(ServerLinksTest, ChangeToSelectedServerRunsServerWithItsName)
{
    Type("/links");
    ASSERT_EQ(TreeOnceBuilt().size(), 2u);
    CLinksDialog* dialog = CLinksDialog::Current;
    const HWND window = dialog->GetParent()->m_hWnd;
    DialogDriver driver(dialog->m_hWnd);
    EXPECT_FALSE(driver.Enabled(CLinksDialog::kChangeServer)) << "enabled before a server was selected";
    driver.SelectTreeItem(CLinksDialog::kTree, AnopeServices::kServerName);
    ASSERT_TRUE(driver.Enabled(CLinksDialog::kChangeServer));

    // /server opens the connect dialog for the server named; the test cancels it.
    CString server;
    client->dialogs.ExpectDialog("Connect", [&](DialogDriver& d) {
        server = d.Text(kConnectServer);
        d.Click(IDCANCEL);
    });
    driver.Click(CLinksDialog::kChangeServer);
    EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(window); })) << "the links window stayed open";
    EXPECT_EQ(CLinksDialog::Current, nullptr);
    EXPECT_EQ(server, CString(AnopeServices::kServerName));
}
