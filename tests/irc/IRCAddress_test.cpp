/*
 * Runs prefixes and typed masks of the form nick!user@host through IRCAddress and checks the
 * pieces, the wildcard matching and the masks built from them. The tables hand text to Parse, then
 * look at the public nick, user and host fields or at what MatchesMask, MakeHostMask and Format
 * make of them. Each row works on a new address, so no result depends on an earlier row.
 */
#include "irc/IRCAddress.h"

#include <gtest/gtest.h>

namespace {

struct ParseCase {
    const char* prefix;
    const char* nick;
    const char* user;
    const char* host;
};

class IRCAddressParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(IRCAddressParse, SplitsPrefix)
{
    const ParseCase& c = GetParam();
    IRCAddress a;
    a.Parse(c.prefix);
    EXPECT_EQ(a.nick, c.nick);
    EXPECT_EQ(a.user, c.user);
    EXPECT_EQ(a.host, c.host);
}

// A bare name with dots is taken for a server and gets the marker host, while the dotless NickServ
// leaves the host empty.
INSTANTIATE_TEST_SUITE_P(Cases, IRCAddressParse, ::testing::Values(
    ParseCase{"nick!user@host.example.net", "nick", "user", "host.example.net"},
    ParseCase{"irc.net.example", "irc.net.example", "", "<server>"},
    ParseCase{"NickServ", "NickServ", "", ""},
    ParseCase{"", "", "", ""},
    ParseCase{"n!u@2001:db8::1", "n", "u", "2001:db8::1"},
    ParseCase{"n!u@a@b", "n", "u", "a@b"},        // the host follows the first "@"
    ParseCase{"a@b!c", "a@b", "", "b!c"},          // "@" before "!": no user part
    ParseCase{"a!b!c@d", "a", "b!c", "d"},         // typed masks are kept as they are
    ParseCase{"!@", "", "", ""}));

// The argument is one of the fields Parse overwrites. Parse must therefore have read what it needs
// from the text before it assigns that field, or the rest of the prefix is lost.
TEST(IRCAddressFields, AFieldOfTheAddressItselfParses)
{
    for (CString IRCAddress::*field : {&IRCAddress::nick, &IRCAddress::user, &IRCAddress::host}) {
        IRCAddress a;
        a.nick = "old";
        a.user = "olduser";
        a.host = "old.example";
        a.*field = "n!u@h.example.net";
        a.Parse(a.*field);
        EXPECT_EQ(a.nick, "n");
        EXPECT_EQ(a.user, "u");
        EXPECT_EQ(a.host, "h.example.net");
    }
}

struct MaskCase {
    const char* mask;
    const char* text;
    BOOL matches;
};

class IRCAddressMask : public ::testing::TestWithParam<MaskCase> {};

TEST_P(IRCAddressMask, Matches)
{
    const MaskCase& c = GetParam();
    IRCAddress mask;
    mask.Parse(c.mask);
    EXPECT_EQ(mask.MatchesMask(c.text), c.matches) << c.mask << " vs " << c.text;
}

INSTANTIATE_TEST_SUITE_P(Cases, IRCAddressMask, ::testing::Values(
    MaskCase{"*!*@*.L2.L3", "n!u@L1.L2.L3", TRUE},
    MaskCase{"*!*@*.L2.L3", "n!u@L2.L3", FALSE},
    // Backtracking: the first literal piece found is not always the right one.
    MaskCase{"*!*@*.net.example.net", "n!u@x.net.example.net", TRUE},
    MaskCase{"*ab!*@*", "abab!u@h", TRUE},
    MaskCase{"a*b!*@*", "abxb!u@h", TRUE},
    MaskCase{"Bob!*@*", "bob!u@h", TRUE},
    MaskCase{"bob!*@*", "bobby!u@h", FALSE},
    MaskCase{"*!ident@*", "n!other@h", FALSE},
    // The text is split at its last "@".
    MaskCase{"*!u@x@*", "n!u@x@host", FALSE},
    MaskCase{"*!u*@host", "n!u@x@host", TRUE},
    MaskCase{"*!*@2001:db8::*", "n!u@2001:db8::1", TRUE},
    MaskCase{"*!*@*", "", TRUE},
    MaskCase{"n!u@h", "n", FALSE}));

TEST(IRCAddress, NumericHost)
{
    // A star may stand for a part of a numeric host, but it does not make one by itself: "10.0.*"
    // counts, "*.*" does not.
    const struct { const char* host; BOOL numeric; } cases[] = {
        {"10.0.0.1", TRUE}, {"10.0.*", TRUE}, {"", FALSE}, {"*", FALSE}, {"*.*", FALSE},
        {"host1.example", FALSE}, {"2001:db8::1", FALSE},
    };
    for (const auto& c : cases) {
        IRCAddress a;
        a.host = c.host;
        EXPECT_EQ(a.IsNumericHost(), c.numeric) << c.host;
    }
}

TEST(IRCAddress, MakeHostMaskWidensHostOnly)
{
    // A numeric host loses its last part, and a name keeps its last two labels. With two labels or
    // fewer nothing is widened, so "b.c" does not turn into a mask for all of "*.c".
    const struct { const char* host; const char* widened; } cases[] = {
        {"10.1.2.3", "10.1.2.*"}, {"a.b.c.d", "*.c.d"}, {"L1.L2.L3", "*.L2.L3"},
        {"b.c", "b.c"}, {"localhost", "localhost"}, {"", ""},
    };
    for (const auto& c : cases) {
        IRCAddress a;
        a.Parse(CString("nick!user@") + c.host);
        IRCAddress m = a.MakeHostMask();
        EXPECT_EQ(m.host, c.widened) << c.host;
        EXPECT_EQ(m.nick, "nick");
        EXPECT_EQ(m.user, "user");
    }
}

TEST(IRCAddress, AnyMasksAndFormat)
{
    IRCAddress a;
    a.Parse("nick!user@host");
    EXPECT_EQ(a.Format(), "nick!user@host");
    // The mask makers return new addresses and leave their source alone: the next line still finds
    // "nick" in a.
    EXPECT_EQ(a.AnyNickMask().Format(), "*!user@host");
    EXPECT_EQ(a.AnyUserMask().Format(), "nick!*@host");
    EXPECT_TRUE(a.AnyNickMask().MakeHostMask().MatchesMask("other!user@host"));
}

}  // namespace
