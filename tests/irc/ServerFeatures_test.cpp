// What the server's 005 replies tell: the status signs of NAMES replies and the longest nick,
// read from real reply lines, with the usual values until then and again after a reset.
#include "irc/IRCMessage.h"
#include "irc/ServerFeatures.h"
#include "irc/imServerNumeric.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

void Read(ServerFeatures& features, const char* line)
{
    CIRCMessage base;
    base.m_raw = line;
    std::unique_ptr<CIRCMessage> message(base.Classify());
    ASSERT_NE(message, nullptr) << line;
    ASSERT_EQ(message->m_type, C_imServerNumeric::Type) << line;
    features.Read(*static_cast<C_imServerNumeric*>(message.get()));
}

struct NameCase {
    const char* name;
    const char* nick;
    bool op;
    bool halfop;
    bool voice;
};

class SplitNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(SplitNameTest, TakesOffEverySignOfTheUsualPrefix)
{
    const NameCase& c = GetParam();
    const ServerFeatures features;
    const ServerFeatures::Member member = features.SplitName(c.name);
    EXPECT_EQ(member.nick, c.nick);
    EXPECT_EQ(member.op, c.op);
    EXPECT_EQ(member.halfop, c.halfop);
    EXPECT_EQ(member.voice, c.voice);
}

INSTANTIATE_TEST_SUITE_P(Names, SplitNameTest,
                         ::testing::Values(NameCase{"carol", "carol", false, false, false},
                                           NameCase{"@ann", "ann", true, false, false},
                                           NameCase{"+bob", "bob", false, false, true},
                                           NameCase{"%carol", "carol", false, true, false},
                                           NameCase{"~dave", "dave", true, false, false},
                                           NameCase{"&eve", "eve", true, false, false},
                                           // Several signs: a server with multi-prefix.
                                           NameCase{"@%+carol", "carol", true, true, true},
                                           NameCase{"%+frank", "frank", false, true, true},
                                           // Only the front holds signs.
                                           NameCase{"gr@ce", "gr@ce", false, false, false},
                                           NameCase{"@", "", true, false, false}, NameCase{"", "", false, false, false}));

TEST(ServerFeatures, UsesThePrefixAndNickLengthTheServerAnnounces)
{
    ServerFeatures features;
    EXPECT_EQ(features.NickLength(), 9);
    Read(features, ":irc.test 005 ann RFC2812 IRCD=ngIRCd CHARSET=UTF-8 CASEMAPPING=ascii PREFIX=(ov)@+ "
                   "CHANTYPES=#&+ CHANMODES=beI,k,l,imnOPQRstVz :are supported on this server");
    Read(features, ":irc.test 005 ann CHANNELLEN=50 NICKLEN=30 TOPICLEN=490 :are supported on this server");
    EXPECT_EQ(features.NickLength(), 30);
    EXPECT_EQ(features.Signs(), "@+");
    // "%" is no sign of this server's.
    EXPECT_EQ(features.SplitName("@%carol").nick, "%carol");

    Read(features, ":irc.test 005 ann PREFIX=(Yqaohv)!~&@%+ :are supported");
    const ServerFeatures::Member member = features.SplitName("!%carol");
    EXPECT_EQ(member.nick, "carol");
    EXPECT_TRUE(member.halfop);
    EXPECT_FALSE(member.op);  // "!" is the server's own mode, no operator

    // The connection ended: the next server starts from the usual values.
    features.Reset();
    EXPECT_EQ(features.NickLength(), 9);
    EXPECT_EQ(features.SplitName("~&@%+carol").nick, "carol");
}

TEST(ServerFeatures, TokensThatMakeNoSenseChangeNothing)
{
    ServerFeatures features;
    for (const char* token : {"PREFIX=(ov)@", "PREFIX=ov)@+", "PREFIX=(ov@+", "PREFIX=(abcdefghijklmnopq)!\"#$%&'()*+,-./01",
                              "NICKLEN=0", "NICKLEN=-5", "NICKLEN=9x", "NICKLEN=99999999999999999999", "NICKLEN=",
                              "NICKLEN=256", "PREFIXES=(o)@", "nicklen=12"}) {
        features.ReadToken(token);
        EXPECT_EQ(features.NickLength(), 9) << token;
        EXPECT_EQ(features.Signs(), "~&@%+") << token;
    }
    // A server that gives members no signs, and one that takes the announcement back.
    features.ReadToken("PREFIX=");
    EXPECT_EQ(features.SplitName("@ann").nick, "@ann");
    features.ReadToken("NICKLEN=16");
    features.ReadToken("-PREFIX");
    features.ReadToken("-NICKLEN");
    EXPECT_EQ(features.SplitName("@ann").nick, "ann");
    EXPECT_EQ(features.NickLength(), 9);
}

}  // namespace
