/*
 * The tests drive CUserPrefs through the registry-backed profile store: one object loads its
 * settings when built and saves them when destroyed, and a later object or a direct profile read
 * shows what was kept. The fixture gives each test its own configuration and application object,
 * and NextRun stands for a restart between two objects. The first object must have left its scope
 * before NextRun, or its changes are not yet in the store. Tests of odd stored data write raw
 * values first and build CUserPrefs afterwards, because loading happens in the constructor.
 */
#include "base/RegistryStore.h"
#include "irc/ColourCodes.h"
#include "core/UserPrefs.h"
#include "support/HeadlessBoxes.h"
#include "support/TempConfig.h"
#include "ui/MessageBox.h"
#include "ui/WinApp.h"
#include "ui/Wnd.h"
#include "schemes/Scheme.h"
#include "windows/CellText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <set>
#include <string>

namespace {

// The settings key of a profile: HKEY_CURRENT_USER\Software\Orvanne\Kestrin.
class UserPrefsTest : public ::testing::Test {
protected:
    // The members are built before this body runs, and the test body comes later still, so the key
    // is set before a test can create a CUserPrefs.
    UserPrefsTest() { m_app.SetRegistryKey("Orvanne"); }

    // What the next run of the program would read.
    void NextRun()
    {
        // The flush has to come before the reset, which would otherwise drop values not yet
        // written out. A failed ASSERT leaves just this helper: the reset is skipped and the
        // calling test goes on.
        ASSERT_TRUE(RegistryStore::FlushAll());
        RegistryStore::ResetForTests();
    }

    // Declared before m_app, so it is built first and destroyed last and the application object
    // lives entirely within the temporary configuration.
    TempConfig m_config;
    CWinApp m_app{"Kestrin"};
};

// Works out the default user name separately from the code under test: the first 8 hex digits of
// the machine id, read as a number and printed again as hex. An empty result means that the id is
// missing or too short, and the caller then skips the exact comparison.
std::string ExpectedMachineUser()
{
    std::ifstream file("/etc/machine-id");
    std::string id;
    file >> id;
    if (id.size() < 8) return "";
    char text[16];
    // Going through a number drops leading zeros and gives lower case: an id starting "00AB12CD"
    // becomes "ab12cd". Eight digits in can never give more than eight out, so the buffer is large
    // enough.
    snprintf(text, sizeof text, "%lx", std::strtoul(id.substr(0, 8).c_str(), nullptr, 16));
    return text;
}

TEST_F(UserPrefsTest, FirstStartHasTheDefaults)
{
    CUserPrefs prefs;
    EXPECT_EQ(prefs.m_Nickname[0], "");
    EXPECT_EQ(prefs.m_FontName, "Fixedsys");
    EXPECT_EQ(prefs.m_FontSize, 12);
    EXPECT_EQ(prefs.m_SkipXRatedChannels, 1);
    EXPECT_EQ(prefs.m_ShowXRatedPics, 0);
    EXPECT_EQ(prefs.m_DoubleClickCommand, "/query %");
    EXPECT_EQ(prefs.m_TessarineFudge, 255);
    EXPECT_EQ(prefs.m_Port[0], 0u);
    // Slots count from 0 here but from 1 in the registry, so this is the value stored as
    // "Colour14".
    EXPECT_EQ(prefs.m_Colour[13], 3);
    // No link: there is no product page for one to lead to.
    EXPECT_EQ(prefs.m_QuitMessage, "Kestrin IRC client");

    std::string expected = ExpectedMachineUser();
    if (!expected.empty()) {
        EXPECT_EQ(prefs.m_Username, expected.c_str());
    }
    ASSERT_FALSE(prefs.m_Username.IsEmpty());
    // SpanIncluding returns the leading run of characters from the set, so equality means that the
    // whole name is lower-case hex. This and the length limit hold on a machine without a readable
    // id too.
    EXPECT_EQ(prefs.m_Username.SpanIncluding("0123456789abcdef"), prefs.m_Username);
    EXPECT_LE(prefs.m_Username.GetLength(), 8);
}

TEST_F(UserPrefsTest, TheDefaultUserNameStaysTheSame)
{
    // Declared outside the block because it must outlive the first CUserPrefs, whose destructor
    // has to run before NextRun.
    CString first;
    {
        CUserPrefs prefs;
        first = prefs.m_Username;
    }
    NextRun();
    CUserPrefs prefs;
    EXPECT_EQ(prefs.m_Username, first);
    // Reading the raw value shows that the generated name was stored, and not just worked out the
    // same way twice.
    EXPECT_EQ(m_app.GetProfileString("Your info", "Username"), first);
}

TEST_F(UserPrefsTest, EverySettingReachesTheNextRun)
{
    {
        CUserPrefs prefs;
        for (int i = 0; i < 3; ++i) {
            prefs.m_Nickname[i].Format("nick%i", i);
            // Quotes and a final backslash are the characters that a store writing text without
            // escaping would damage.
            prefs.m_NickPassword[i].Format("secret \"%i\" \\", i);
            prefs.m_Server[i].Format("irc%i.example.net", i);
            prefs.m_Port[i] = 6667 + i;
        }
        // Coordinates are stored as whole tenths, here 513 and -7. The float nearest to 51.3 lies
        // slightly below it, so cutting off instead of rounding could give 512.
        prefs.m_Latitude = 51.3f;
        prefs.m_Longitude = -0.7f;
        prefs.m_Tagline = "tag";
        // A single byte above 0x7F must pass through unchanged. The space after it ends the hex
        // escape.
        prefs.m_RealName = "Real \xe9 Name";
        prefs.m_Email = "me@example.net";
        prefs.m_Age = "33";
        prefs.m_Sex = "f";
        prefs.m_Location = "here";
        prefs.m_Description = "about me";
        prefs.m_Pic1XRated = 1;
        prefs.m_Pic2XRated = 0;
        prefs.m_Username = "someone";
        prefs.m_QuitMessage = "bye";
        // Reversing the order gives each slot a different colour within 0 to 15, so two slots
        // mixed up in saving or loading would show.
        for (int i = 0; i < 16; ++i) prefs.m_Colour[i] = 15 - i;
        prefs.m_Highlight = "kes,trin";
        prefs.m_FontName = "Courier New";
        prefs.m_FontSize = 9;
        prefs.m_ShowXRatedPics = 1;
        prefs.m_SkipXRatedChannels = 0;
        prefs.m_DoubleClickCommand = "/whois %";
        prefs.m_SynthItalics = 1;
        prefs.m_StopBorderFlicker = 1;
        prefs.m_NonMinimisedRed = 1;
        prefs.m_SmoothScroll = 1;
        prefs.m_StripColours = 1;
        prefs.m_ShowNotifyPeople = 1;
        prefs.m_HideMOTDs = 1;
        prefs.m_MUCKSupport = 1;
        // Differs from the default 255, so the check after the restart can tell a saved value from
        // one that was left alone.
        prefs.m_TessarineFudge = 7;
    }
    NextRun();
    CUserPrefs prefs;
    for (int i = 0; i < 3; ++i) {
        CString text;
        text.Format("nick%i", i);
        EXPECT_EQ(prefs.m_Nickname[i], text);
        text.Format("secret \"%i\" \\", i);
        EXPECT_EQ(prefs.m_NickPassword[i], text);
        text.Format("irc%i.example.net", i);
        EXPECT_EQ(prefs.m_Server[i], text);
        EXPECT_EQ(prefs.m_Port[i], UINT(6667 + i));
    }
    EXPECT_FLOAT_EQ(prefs.m_Latitude, 51.3f);
    EXPECT_FLOAT_EQ(prefs.m_Longitude, -0.7f);
    EXPECT_EQ(prefs.m_Tagline, "tag");
    EXPECT_EQ(prefs.m_RealName, "Real \xe9 Name");
    EXPECT_EQ(prefs.m_Email, "me@example.net");
    EXPECT_EQ(prefs.m_Age, "33");
    EXPECT_EQ(prefs.m_Sex, "f");
    EXPECT_EQ(prefs.m_Location, "here");
    EXPECT_EQ(prefs.m_Description, "about me");
    EXPECT_EQ(prefs.m_Pic1XRated, 1);
    EXPECT_EQ(prefs.m_Pic2XRated, 0);
    EXPECT_EQ(prefs.m_Username, "someone");
    EXPECT_EQ(prefs.m_QuitMessage, "bye");
    for (int i = 0; i < 16; ++i) EXPECT_EQ(prefs.m_Colour[i], 15 - i);
    EXPECT_EQ(prefs.m_Highlight, "kes,trin");
    EXPECT_EQ(prefs.m_FontName, "Courier New");
    EXPECT_EQ(prefs.m_FontSize, 9);
    EXPECT_EQ(prefs.m_ShowXRatedPics, 1);
    EXPECT_EQ(prefs.m_SkipXRatedChannels, 0);
    EXPECT_EQ(prefs.m_DoubleClickCommand, "/whois %");
    EXPECT_EQ(prefs.m_SynthItalics, 1);
    EXPECT_EQ(prefs.m_StopBorderFlicker, 1);
    EXPECT_EQ(prefs.m_NonMinimisedRed, 1);
    EXPECT_EQ(prefs.m_SmoothScroll, 1);
    EXPECT_EQ(prefs.m_StripColours, 1);
    EXPECT_EQ(prefs.m_ShowNotifyPeople, 1);
    EXPECT_EQ(prefs.m_HideMOTDs, 1);
    EXPECT_EQ(prefs.m_MUCKSupport, 1);
    // Never written back: the registry keeps what it had.
    EXPECT_EQ(prefs.m_TessarineFudge, 255);
    // -1 is the fallback passed in, so getting it back means that the entry does not exist.
    EXPECT_EQ(int(m_app.GetProfileInt("Misc", "tessarine fudge", -1)), -1);
}

TEST_F(UserPrefsTest, EmptyTextsFallBackToTheirDefaults)
{
    // An empty stored text counts as no setting at all, so each of these three must load like a
    // missing entry.
    m_app.WriteProfileString("Misc", "Double-click command", "");
    m_app.WriteProfileString("Your info", "Quit message", "");
    m_app.WriteProfileString("Your info", "Username", "");
    CUserPrefs prefs;
    EXPECT_EQ(prefs.m_DoubleClickCommand, "/query %");
    EXPECT_EQ(prefs.m_QuitMessage, "Kestrin IRC client");
    EXPECT_FALSE(prefs.m_Username.IsEmpty());
}

TEST_F(UserPrefsTest, FlagsAndNumbersOutOfRangeReadSafely)
{
    // A flag loads as 1 for a nonzero number, negative ones included: 5 and -3 both become 1.
    m_app.WriteProfileInt("Your info", "Pic 1 X rating", 5);
    m_app.WriteProfileInt("Your info", "Pic 2 X rating", -3);
    // Colours outside 0 to 15 give way to the slot's default, while 15, the highest valid one, is
    // kept.
    m_app.WriteProfileInt("Colours", "Colour1", 99);
    m_app.WriteProfileInt("Colours", "Colour2", -1);
    m_app.WriteProfileInt("Colours", "Colour3", 15);
    m_app.WriteProfileInt("Colours", "Font size", 0);
    // A port above 65535 loads as 0, the same as no port, and 65535 itself is still accepted.
    m_app.WriteProfileInt("Servers", "Port1", 70000);
    m_app.WriteProfileInt("Servers", "Port2", 65535);
    m_app.WriteProfileString("Servers", "Port3", "6667");   // a string where a number belongs
    CUserPrefs prefs;
    EXPECT_EQ(prefs.m_Pic1XRated, 1);
    EXPECT_EQ(prefs.m_Pic2XRated, 1);
    EXPECT_EQ(prefs.m_Colour[0], 1);  // the first start's colours
    EXPECT_EQ(prefs.m_Colour[1], 5);
    EXPECT_EQ(prefs.m_Colour[2], 15);
    EXPECT_EQ(prefs.m_FontSize, 12);
    EXPECT_EQ(prefs.m_Port[0], 0u);
    EXPECT_EQ(prefs.m_Port[1], 65535u);
    EXPECT_EQ(prefs.m_Port[2], 0u);
}

TEST_F(UserPrefsTest, TenthsSurviveManySaves)
{
    // Both signs, zero and values far beyond real degrees are covered: 123457 means 12345.7 and
    // must not be clamped.
    const int cases[] = {515, 513, 1, -1, -1234, 899, -1799, 7, 0, 123457};
    for (int tenths : cases) {
        m_app.WriteProfileInt("Servers", "Latitude", tenths);
        m_app.WriteProfileInt("Servers", "Longitude", -tenths);
        // Each pass loads and saves once, so a small rounding error would add up: losing one tenth
        // per pass would turn 515 into 465.
        for (int cycle = 0; cycle < 50; ++cycle) {
            CUserPrefs prefs;   // loads, and saves when it goes
            // Later passes need no check of their own, because a drift in them shows in the stored
            // tenths after the loop.
            if (cycle == 0) {
                EXPECT_FLOAT_EQ(prefs.m_Latitude, tenths * 0.1f) << tenths;
            }
        }
        NextRun();
        EXPECT_EQ(int(m_app.GetProfileInt("Servers", "Latitude", 0)), tenths);
        EXPECT_EQ(int(m_app.GetProfileInt("Servers", "Longitude", 0)), -tenths);
    }
}

TEST_F(UserPrefsTest, ColourCodeUsesTheSlotsColour)
{
    m_app.WriteProfileInt("Colours", "Colour14", 4);
    m_app.WriteProfileInt("Colours", "Colour1", 12);
    CUserPrefs prefs;
    // The code is the \x03 byte and two digits, so colour 4 is padded to "04". The literal is
    // split in two because the hex escape would otherwise swallow the digits.
    EXPECT_EQ(prefs.ColourCode(13), "\x03" "04");
    EXPECT_EQ(prefs.ColourCode(0), "\x03" "12");
    // Slot 15 has no stored colour in this test, so its code carries the default, 6.
    EXPECT_EQ(prefs.ColourCode(15), "\x03" "06");
}

// Relative luminance and the contrast of two colours, as accessibility guidelines measure them.
double Luminance(COLORREF c)
{
    // Turns a gamma-encoded channel into linear light. Values up to 10 of 255 fall on the straight
    // part of the curve, the rest on the power part.
    auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    // The weights add up to 1, so black gives 0 and white gives 1.
    return 0.2126 * channel(GetRValue(c)) + 0.7152 * channel(GetGValue(c)) + 0.0722 * channel(GetBValue(c));
}

double Contrast(COLORREF a, COLORREF b)
{
    const double la = Luminance(a), lb = Luminance(b);
    // Taking the larger over the smaller makes the order of the arguments irrelevant, and the 0.05
    // keeps the divisor above zero. Black and white give 1.05 / 0.05 = 21, two equal colours give
    // 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST_F(UserPrefsTest, FreshSlotsReadWellOnTheDefaultScheme)
{
    CUserPrefs prefs;
    const CScheme scheme;
    const COLORREF background = scheme.GetBackgroundColour();
    for (int slot = 0; slot < 16; ++slot) {
        // A slot holds an index, not a colour: the scheme's map turns it into the COLORREF that is
        // measured.
        const COLORREF ink = scheme.GetColourMap().GetColour(prefs.m_Colour[slot]);
        EXPECT_NE(ink, background) << "slot " << slot;
        EXPECT_GE(Contrast(ink, background), 3.0) << "slot " << slot;
    }
    // Echoes and normal text (0), nicknames (5), links (10), notes (13), errors (14) and
    // highlights (15) each have a colour of their own.
    std::set<int> kinds;
    for (int slot : {0, 5, 10, 13, 14, 15})
        kinds.insert(prefs.m_Colour[slot]);
    // The set drops duplicates, so its size is 6 only if no two of these slots share a colour.
    EXPECT_EQ(kinds.size(), 6u);
}

// Remote text goes straight after the client's own codes (topics, notices,
// actions): its leading digits or ",digit" must never join the code.
TEST_F(UserPrefsTest, TextAfterAColourCodeKeepsItsDigitsAndCommas)
{
    m_app.WriteProfileInt("Colours", "Colour1", 7);
    CUserPrefs prefs;
    for (const char* remote : {"2024 meeting", "5", ",5 things", ",x", "", "12,4 a"}) {
        // Joined directly, the code for colour 7 and ",5 things" would read as colour 7 on
        // background 5 and lose the ",5". Comparing both the plain text and the first cell's
        // colour shows that neither side damaged the other.
        const CellText cells(prefs.ColourCode(0) + AfterColourCode(remote));
        EXPECT_EQ(cells.GetPlainText(), remote) << remote;
        // An empty text makes no cells, so there is no first cell to look at.
        if (*remote) {
            EXPECT_EQ(cells.GetCell(0)->colour, 7) << remote;
        }
    }
}

TEST_F(UserPrefsTest, ColourCodeOfNoSlotIsReportedAndEmpty)
{
    HeadlessBoxes boxes;
    // One answer is queued for each of the two bad calls below. They test both edges of the range:
    // 16 is the first index past the end and -1 the last before the start.
    boxes.ExpectBox(IDOK);
    boxes.ExpectBox(IDOK);
    CUserPrefs prefs;
    EXPECT_EQ(prefs.ColourCode(16), "");
    EXPECT_EQ(prefs.ColourCode(-1), "");
    EXPECT_EQ(boxes.Shown().size(), 2u);
}

TEST_F(UserPrefsTest, UnknownChannelGetsACascadedEntryThatIsSaved)
{
    {
        CUserPrefs prefs;
        // No main window yet: two thirds of the frame's default 600 x 400.
        RECT first = prefs.GetChannelPosition("#kestrin");
        // Each new entry moves 5 further right and down, so the first starts at 5 and the second
        // at 10.
        EXPECT_EQ(first.left, 5);
        EXPECT_EQ(first.top, 5);
        EXPECT_EQ(first.right, 5 + 400);
        EXPECT_EQ(first.bottom, 5 + 266);
        RECT second = prefs.GetChannelPosition("~Scripting");
        EXPECT_EQ(second.left, 10);
        EXPECT_EQ(second.top, 10);
        // Asking about an unknown channel creates its entry even when just the password is wanted.
        // That makes "#Other" the third channel in the count checked after the restart.
        EXPECT_EQ(prefs.GetChannelPassword("#Other"), "");
        EXPECT_EQ(prefs.GetChannelLogging("#Other"), 0);
        // The same channel in other case is the same entry.
        RECT again = prefs.GetChannelPosition("#KESTRIN");
        EXPECT_EQ(again.left, 5);
        prefs.SetChannelPassword("#KesTrin", "pw");
        prefs.SetChannelLogging("#kestrin", 1);
    }
    NextRun();
    EXPECT_EQ(int(m_app.GetProfileInt("Channels", "Count", 0)), 3);
    // Later calls spelled the name differently, but the entry keeps the spelling it was created
    // with.
    EXPECT_EQ(m_app.GetProfileString("Channels", "00000000Name"), "#kestrin");
    EXPECT_EQ(int(m_app.GetProfileInt("Channels", "00000000PositionRight", 0)), 405);
    EXPECT_EQ(m_app.GetProfileString("Channels", "00000001Name"), "~Scripting");

    CUserPrefs prefs;
    EXPECT_EQ(prefs.GetChannelPassword("#kestrin"), "pw");
    EXPECT_EQ(prefs.GetChannelLogging("#kestrin"), 1);
    RECT kept = prefs.GetChannelPosition("#kestrin");
    EXPECT_EQ(kept.left, 5);
    EXPECT_EQ(kept.bottom, 271);
    // The cascade starts again in a new run.
    RECT fresh = prefs.GetChannelPosition("#new");
    EXPECT_EQ(fresh.left, 5);
}

TEST_F(UserPrefsTest, ChannelPositionFollowsTheMainWindow)
{
    CWnd main;
    // The 900 x 700 covers the whole window, borders included, so the expected sizes below are
    // taken from the client area instead.
    ASSERT_TRUE(main.CreateEx(0, nullptr, "main", WS_OVERLAPPEDWINDOW, 0, 0, 900, 700, nullptr, 0));
    m_app.m_pMainWnd = &main;
    RECT client;
    main.GetClientRect(&client);
    CUserPrefs prefs;
    RECT rect = prefs.GetChannelPosition("#kestrin");
    // The application object outlives the local window, so the pointer is cleared before the
    // window goes.
    m_app.m_pMainWnd = nullptr;
    EXPECT_EQ(rect.right, 5 + client.right * 2 / 3);
    EXPECT_EQ(rect.bottom, 5 + client.bottom * 2 / 3);
    // 405 is the result without a main window, so this proves that the window's size was really
    // used.
    EXPECT_NE(rect.right, 405);
}

TEST_F(UserPrefsTest, DamagedChannelListLoadsWhatIsThere)
{
    // The count claims far more entries than exist, and entry 1 is missing. Loading must neither
    // rely on the count nor stop at the gap, or "#three" would be lost.
    m_app.WriteProfileInt("Channels", "Count", 2000000000);
    m_app.WriteProfileString("Channels", "00000000Name", "#one");
    m_app.WriteProfileString("Channels", "00000002Name", "#three");
    m_app.WriteProfileString("Channels", "00000002Password", "p3");
    CUserPrefs prefs;
    EXPECT_EQ(prefs.GetChannelPassword("#three"), "p3");
    prefs.SetChannelLogging("#one", 1);
    // Saved explicitly because the count is read while prefs is still alive. The new count covers
    // the two real entries, not the gap or the claimed total.
    prefs.Save();
    EXPECT_EQ(int(m_app.GetProfileInt("Channels", "Count", 0)), 2);
}

}  // namespace
