// What the WHOIS page makes of the server's words: sign-on times of any shape, and names with
// the Kestrin clients' marker.
#include "dialogs/NickInfoWhois.h"

#include "base/Time.h"

#include <gtest/gtest.h>

TEST(NickInfoWhoisText, SignOnTimeIsReadOnlyFromANumberOfSeconds)
{
    EXPECT_EQ(CNickInfoWhois::SignedOnText("1700000000"), CTime(1700000000).Format("%A at %H:%M"));
    EXPECT_NE(CNickInfoWhois::SignedOnText("0").Find(" at "), -1);
    // A short reply, words, signs, overflow and times no calendar reading has give no time.
    for (const char* bad : {"", "soon", "-5", "+5", "12x", " 12", "99999999999999999999999", "9223372036854775807",
                            "253402300800"})
        EXPECT_EQ(CNickInfoWhois::SignedOnText(bad), CString()) << bad;
}

TEST(NickInfoWhoisText, MarkerBeforeTheNameIsLeftOut)
{
    EXPECT_EQ(CNickInfoWhois::WithoutMarker("[IS12ab] Ann Example"), CString(" Ann Example"));
    EXPECT_EQ(CNickInfoWhois::WithoutMarker("Ann [IS] Example"), CString("Ann [IS] Example"));
    EXPECT_EQ(CNickInfoWhois::WithoutMarker("[IS no end"), CString("[IS no end"));
    EXPECT_EQ(CNickInfoWhois::WithoutMarker(""), CString());
}
