// The "All channels" page's rules for each channel the server lists: the people counts (both ends
// count), names with "!", the dubious names the user chose not to see, and the filter on the name
// or the topic; and which servers are asked for a ranged list.
#include "Framework.h"
#include "core/GlobalState.h"
#include "core/NetworkControl.h"
#include "core/UserPrefs.h"
#include "dialogs/JoinAll.h"
#include "irc/IRCMessage.h"
#include "irc/imServerNumeric.h"
#include "support/TempConfig.h"
#include "ui/WinApp.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Each case feeds one raw server line through CIRCMessage::Classify, as a received line, and gives
// the typed result to CJoinAll::RowFor with the page's settings. RowFor returns the text of the
// list row, name, topic and count separated by tabs, or an empty string when the channel is left
// out. The separate test at the end covers the choice of server and needs no page.
struct RowCase {
    const char* what;
    const char* line;
    int minimum;
    int maximum;
    int including;  // "Names including:" chosen
    const char* filter;
    int skipDubious;
    const char* row;  // empty: left out
};

class JoinAllRows : public ::testing::TestWithParam<RowCase> {
protected:
    JoinAllRows()
    {
        m_app.SetRegistryKey("Orvanne");
        m_prefs = std::make_unique<CUserPrefs>();
        g_state.userPrefs = m_prefs.get();
    }
    // The pointer is cleared before the member that owns the preferences is destroyed.
    ~JoinAllRows() override { g_state.userPrefs = nullptr; }

    TempConfig m_config;
    CWinApp m_app{"Kestrin"};
    std::unique_ptr<CUserPrefs> m_prefs;
};

TEST_P(JoinAllRows, TheRowIsThePagesRulesOfTheReply)
{
    const RowCase& c = GetParam();
    // This switch is read from the user preferences; the other four settings are members of the
    // page.
    m_prefs->m_SkipXRatedChannels = c.skipDubious;
    CIRCMessage base;
    base.m_raw = c.line;
    // Classify returns a new object of the type that fits the line, and the test owns it.
    const std::unique_ptr<CIRCMessage> message(base.Classify());
    ASSERT_NE(message, nullptr);
    // The static_cast below is valid only for this type, so any other one ends the test here.
    ASSERT_EQ(message->m_type, C_imServerNumeric::Type);
    CJoinAll page;
    // The fields are set directly and the page is never shown, as RowFor works without a window.
    page.m_minimum = c.minimum;
    page.m_maximum = c.maximum;
    page.m_filterChoice = c.including;
    page.m_filter = c.filter;
    EXPECT_EQ(page.RowFor(*static_cast<const C_imServerNumeric*>(message.get())), c.row) << c.what;
}

// With limits 2 and 3, counts 2 and 3 give a row while 1 and 4 give none. The filter ignores case,
// so "Boat" finds "BOATS", and it has no effect while the choice is 0.
INSTANTIATE_TEST_SUITE_P(
    Replies, JoinAllRows,
    testing::Values(
        RowCase{"within the counts", ":irc.test 322 me #Chat 5 :Talk here", 0, 1000, 0, "", 0, "#Chat\tTalk here\t5"},
        RowCase{"the minimum counts", ":irc.test 322 me #c 2 :t", 2, 3, 0, "", 0, "#c\tt\t2"},
        RowCase{"the maximum counts", ":irc.test 322 me #c 3 :t", 2, 3, 0, "", 0, "#c\tt\t3"},
        RowCase{"below the minimum", ":irc.test 322 me #c 1 :t", 2, 3, 0, "", 0, ""},
        RowCase{"above the maximum", ":irc.test 322 me #c 4 :t", 2, 3, 0, "", 0, ""},
        RowCase{"a name with \"!\"", ":irc.test 322 me #a!b 5 :t", 0, 1000, 0, "", 0, ""},
        RowCase{"a dubious name, shown", ":irc.test 322 me #SexTalk 5 :t", 0, 1000, 0, "", 0, "#SexTalk\tt\t5"},
        RowCase{"a dubious name, left out", ":irc.test 322 me #SexTalk 5 :t", 0, 1000, 0, "", 1, ""},
        RowCase{"the other dubious word", ":irc.test 322 me #FUCKit 5 :t", 0, 1000, 0, "", 1, ""},
        RowCase{"a plain name with the choice on", ":irc.test 322 me #boats 5 :t", 0, 1000, 0, "", 1, "#boats\tt\t5"},
        RowCase{"the filter in the topic", ":irc.test 322 me #two 2 :all about BOATS", 0, 1000, 1, "Boat", 0,
                "#two\tall about BOATS\t2"},
        RowCase{"the filter in the name", ":irc.test 322 me #Boaters 2 :t", 0, 1000, 1, "boat", 0, "#Boaters\tt\t2"},
        RowCase{"the filter in neither", ":irc.test 322 me #two 2 :cars", 0, 1000, 1, "boat", 0, ""},
        RowCase{"the filter waits for its choice", ":irc.test 322 me #two 2 :cars", 0, 1000, 0, "boat", 0,
                "#two\tcars\t2"}));

TEST(JoinAll, OnlyAServerOfVersionFourAndAHalfOrLaterIsAskedForARangedList)
{
    ASSERT_EQ(g_networkControl, nullptr);
    EXPECT_FALSE(CJoinAll::RangedListSupported()) << "no network";
    // Building the object also sets g_networkControl, which the loop uses.
    CNetworkControl network;
    // Versions are whole numbers here, so 4 is still refused and 5 is the first one accepted.
    for (const auto& [version, ranged] : {std::pair{0, false}, {4, false}, {5, true}}) {
        g_networkControl->m_servicesVersion = version;
        EXPECT_EQ(CJoinAll::RangedListSupported() != FALSE, ranged) << version;
    }
}

}  // namespace
