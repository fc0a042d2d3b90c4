// The server tree of the links dialog: where each server of a LINKS answer hangs, whatever order
// (or nonsense) the server sends.
#include "dialogs/LinksDialog.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// CLinksDialog::Parents takes server names and uplinks as two parallel lists and returns, for each
// server, the index of the one it hangs under. The last server of the answer becomes the root and
// gets -1, whatever its own uplink says. A server whose uplink cannot be used hangs directly under
// that root, so the result is always a single tree.
struct TreeCase {
    const char* name;
    // server and uplink of each 364 reply, in arrival order
    std::vector<std::pair<const char*, const char*>> replies;
    std::vector<int> parents;
};

std::vector<int> ParentsOf(const std::vector<std::pair<const char*, const char*>>& replies)
{
    std::vector<CString> names, uplinks;
    for (const auto& [name, uplink] : replies) {
        names.emplace_back(name);
        uplinks.emplace_back(uplink);
    }
    return CLinksDialog::Parents(names, uplinks);
}

}  // namespace

TEST(LinksDialogTree, PlacesEveryServerUnderAnItemThatExists)
{
    // In the longer circle a goes under b (1) and b under c (2); c under a would close the loop,
    // so c goes to the root (4), and d still finds a (0). With two servers named y, x takes the
    // first of them.
    const std::vector<TreeCase> cases = {
        {"local server last", {{"x", "y"}, {"y", "z"}, {"z", "z"}}, {1, 2, -1}},
        {"uplink named before its server", {{"z", "z"}, {"y", "z"}, {"x", "y"}, {"root", "root"}}, {3, 0, 1, -1}},
        {"uplink missing", {{"x", "nowhere"}, {"z", "z"}}, {1, -1}},
        {"server through itself", {{"x", "x"}, {"z", "z"}}, {1, -1}},
        {"two servers in a circle", {{"a", "b"}, {"b", "a"}, {"z", "z"}}, {1, 2, -1}},
        {"longer circle", {{"a", "b"}, {"b", "c"}, {"c", "a"}, {"d", "a"}, {"z", "z"}}, {1, 2, 4, 0, -1}},
        {"first of two servers of one name", {{"x", "y"}, {"y", "z"}, {"y", "z"}, {"z", "z"}}, {1, 3, 3, -1}},
        {"names compared with case", {{"x", "Z"}, {"z", "z"}}, {1, -1}},
        {"empty uplink", {{"x", ""}, {"z", "z"}}, {1, -1}},
        {"lone server", {{"z", "anything"}}, {-1}},
        {"no server", {}, {}},
    };
    for (const TreeCase& c : cases) EXPECT_EQ(ParentsOf(c.replies), c.parents) << c.name;
}

TEST(LinksDialogTree, LongChainsAndCirclesStayQuickAndFlat)
{
    // 10,000 servers, each through the one after it, and the same again in a circle.
    constexpr int count = 10000;
    // The circle runs over the first 9,999 servers: s9998 points back to s0, since 9999 % 9999 is
    // 0. The last server stays outside as the root, so its own uplink, s1, does not count.
    std::vector<CString> names, chain, circle;
    for (int i = 0; i < count; ++i) {
        names.emplace_back(("s" + std::to_string(i)).c_str());
        chain.emplace_back(("s" + std::to_string(i + 1)).c_str());
        circle.emplace_back(("s" + std::to_string((i + 1) % (count - 1))).c_str());
    }
    const std::vector<int> chained = CLinksDialog::Parents(names, chain);
    // ASSERT stops at the first wrong parent instead of reporting thousands.
    for (int i = 0; i + 1 < count; ++i) ASSERT_EQ(chained[i], i + 1) << i;
    EXPECT_EQ(chained.back(), -1);

    const std::vector<int> circled = CLinksDialog::Parents(names, circle);
    int underRoot = 0;
    // Each comparison adds 1 when a server hangs directly under the root.
    for (int i = 0; i + 1 < count; ++i) underRoot += circled[i] == count - 1;
    EXPECT_EQ(underRoot, 1) << "one cut opens the circle";
}
