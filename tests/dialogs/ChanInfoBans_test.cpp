// The ban page's Clear list: exactly as many "b" as masks, never a line without one.
#include "dialogs/ChanInfoBans.h"

#include <gtest/gtest.h>

#include <vector>

TEST(ChanInfoBansLines, ClearSendsAsManyBsAsMasksThreeALine)
{
    using Lines = std::vector<CString>;
    EXPECT_EQ(CChanInfoBans::ClearLines("#c", {}), Lines{});
    EXPECT_EQ(CChanInfoBans::ClearLines("#c", {"a!*@*"}), Lines{"/mode #c -b a!*@*"});
    EXPECT_EQ(CChanInfoBans::ClearLines("#c", {"a", "b", "c"}), Lines{"/mode #c -bbb a b c"});
    EXPECT_EQ(CChanInfoBans::ClearLines("#c", {"a", "b", "c", "d", "e", "f", "g"}),
              (Lines{"/mode #c -bbb a b c", "/mode #c -bbb d e f", "/mode #c -b g"}));
}
