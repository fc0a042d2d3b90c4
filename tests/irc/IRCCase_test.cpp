// Nicks compare as servers compare them.
#include "irc/IRCCase.h"

#include <gtest/gtest.h>

namespace {

struct CaseCase {
    const char* a;
    const char* b;
    bool equal;
};

class IRCCaseTest : public ::testing::TestWithParam<CaseCase> {};

TEST_P(IRCCaseTest, ComparesAsServersDo)
{
    const CaseCase& c = GetParam();
    EXPECT_EQ(IRCEqualNoCase(c.a, c.b), c.equal) << c.a << " / " << c.b;
    EXPECT_EQ(IRCEqualNoCase(c.b, c.a), c.equal) << c.b << " / " << c.a;
}

INSTANTIATE_TEST_SUITE_P(Cases, IRCCaseTest, ::testing::Values(
    CaseCase{"Bob", "bob", true},
    CaseCase{"NICKSERV", "NickServ", true},
    CaseCase{"[Cat]", "{cat}", true},
    CaseCase{"a\\b", "A|B", true},
    CaseCase{"x^y", "X~Y", true},
    CaseCase{"", "", true},
    CaseCase{"Bob", "Bobby", false},
    CaseCase{"bob", "bob_", false},
    CaseCase{"a_b", "a b", false},     // "_" and " " are no pair
    CaseCase{"@bob", "`bob", false},   // only the four pairs beyond the letters fold
    CaseCase{"caf\xc9", "caf\xe9", false}));  // bytes past ASCII compare as they are

}  // namespace
