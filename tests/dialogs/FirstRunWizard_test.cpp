// The first-run wizard over a fresh configuration, page by page as a newcomer goes through it: the
// nickname, the region (every server slot gets its server and port 7000), "No, I'm done" finishing
// at once, or the registered nicknames and channels entered on the last page; what it took is there
// again after the preferences are saved and built anew.
#include "Framework.h"
#include "base/RegistryStore.h"
#include "core/GlobalState.h"
#include "core/UserPrefs.h"
#include "dialogs/FirstRunWizard.h"
#include "dialogs/Welcome2.h"
#include "dialogs/Welcome3.h"
#include "dialogs/Welcome4.h"
#include "dialogs/Welcome5.h"
#include "support/HeadlessBoxes.h"
#include "support/HeadlessDialogs.h"
#include "support/Pump.h"
#include "support/TempConfig.h"
#include "ui/PropertySheet.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Each test hands Run a list of steps, one for each wizard page in the order shown. A step checks
// or fills its page through the page's driver and then presses Next or Finish on the sheet. The
// wizard puts its answers into the preferences that g_state points to, so the tests read them from
// m_prefs after Run. NextRun then shows whether the same answers survive saving and loading.
class FirstRunWizardTest : public ::testing::Test {
protected:
    FirstRunWizardTest()
    {
        m_app.SetRegistryKey("Orvanne");
        Make();
    }
    // The body of the destructor runs before the members are destroyed, so the global pointer is
    // cleared while the preferences still exist.
    ~FirstRunWizardTest() override { g_state.userPrefs = nullptr; }

    void Make()
    {
        // The global is cleared before its object goes, so it never points at dead preferences.
        // The explicit reset ends the old object before the new one is built; assigning straight
        // from make_unique would build the new one first and have both alive for a moment.
        g_state.userPrefs = nullptr;
        m_prefs.reset();
        m_prefs = std::make_unique<CUserPrefs>();
        g_state.userPrefs = m_prefs.get();
    }
    // Saved, and built again from the same config folder.
    void NextRun()
    {
        // The preferences are saved and destroyed before the flush, so that what their destruction
        // still writes, such as the friends list, reaches the file too. Only then may the store be
        // reset and the preferences built again from it.
        m_prefs->Save();
        g_state.userPrefs = nullptr;
        m_prefs.reset();
        ASSERT_TRUE(RegistryStore::FlushAll());
        RegistryStore::ResetForTests();
        Make();
    }

    // The wizard run with one step per page shown: each gets the page's driver and the sheet.
    void Run(const std::vector<std::function<void(DialogDriver&, DialogDriver&)>>& steps)
    {
        HeadlessDialogs dialogs;
        dialogs.ExpectDialog("Initial configuration", [&](DialogDriver& sheet) {
            auto* wizard = static_cast<CPropertySheet*>(CWnd::FromHandle(sheet.Dialog()));
            // The active page is looked up anew for each step, because the step before has usually
            // moved the wizard on.
            for (const auto& step : steps) {
                ASSERT_NE(wizard->GetActivePage(), nullptr);
                DialogDriver page(wizard->GetActivePage()->m_hWnd);
                step(page, sheet);
                // Messages left by the step are handled here, before the next step asks for the
                // active page.
                PumpPending();
            }
        });
        RunFirstRunWizard(nullptr);
        // If the wizard had never opened, its script would still be pending and none of the steps
        // would have run.
        EXPECT_EQ(dialogs.Pending(), 0u);
    }

    // Members are destroyed in reverse order, so the preferences end while the application object
    // and the config folder still exist.
    TempConfig m_config;
    CWinApp m_app{"Kestrin"};
    std::unique_ptr<CUserPrefs> m_prefs;
};

// This has the signature of a step, so it can stand in the list by itself for a page where nothing
// is entered, and can also be called at the end of another step.
void Next(DialogDriver&, DialogDriver& sheet)
{
    ASSERT_TRUE(sheet.Visible(ID_WIZNEXT));
    sheet.Click(ID_WIZNEXT);
}

TEST_F(FirstRunWizardTest, ANewcomerNamesANickLeavesEuropeAndIsDone)
{
    Run({
        [](DialogDriver& page, DialogDriver& sheet) {
            EXPECT_EQ(sheet.Text(IDCANCEL), "Close") << "the wizard cannot be cancelled";
            // The first page has nothing to go back to.
            EXPECT_FALSE(sheet.Enabled(ID_WIZBACK));
            Next(page, sheet);
        },
        [](DialogDriver& page, DialogDriver& sheet) {
            page.SetText(CWelcome2::kNickname, "newbie");
            Next(page, sheet);
        },
        [](DialogDriver& page, DialogDriver& sheet) {
            EXPECT_EQ(page.Checked(CWelcome3::kEurope), 1) << "Europe at first";
            Next(page, sheet);
        },
        [](DialogDriver& page, DialogDriver& sheet) {
            EXPECT_EQ(page.Checked(CWelcome4::kDone), 1);
            EXPECT_TRUE(sheet.Visible(ID_WIZFINISH)) << "\"No, I'm done\" finishes here";
            EXPECT_FALSE(sheet.Visible(ID_WIZNEXT));
            // Choosing more swaps Finish for Next. The choice is put back to done afterwards,
            // since the click on Finish needs that button again.
            page.Click(CWelcome4::kMore);
            EXPECT_TRUE(sheet.Visible(ID_WIZNEXT));
            page.Click(CWelcome4::kDone);
            sheet.Click(ID_WIZFINISH);
        },
    });
    EXPECT_EQ(m_prefs->m_Nickname[0], "newbie");
    // One choice of region fills all three server slots, not just the first.
    for (int slot = 0; slot < 3; ++slot) {
        EXPECT_EQ(m_prefs->m_Server[slot], CWelcome3::kEuropeanServer) << slot;
        EXPECT_EQ(m_prefs->m_Port[slot], 7000u) << slot;
    }
    NextRun();
    EXPECT_EQ(m_prefs->m_Nickname[0], "newbie");
    EXPECT_EQ(m_prefs->m_Server[2], "127.0.0.1");
    EXPECT_EQ(m_prefs->m_Port[2], 7000u);
}

TEST_F(FirstRunWizardTest, TheNicknamePageKeepsTheUserUntilTheNicknameIsOneAServerTakes)
{
    // A server answers "NICK new bie" with a syntax error and the first connection never registers.
    const char* const refused[] = {"new bie", "caf\xE9", "a,b", "x!y@z", " newbie"};
    // One box is queued for each refused nickname. The boxes must outlive Run, because they come
    // up while the wizard is open and are counted after it.
    HeadlessBoxes boxes;
    for (std::size_t i = 0; i < std::size(refused); ++i)
        boxes.ExpectBox(IDOK);
    Run({
        Next,
        [&](DialogDriver& page, DialogDriver& sheet) {
            // All the refusals happen within a single step, since the wizard stays on the same
            // page until a nickname is accepted.
            for (const char* nickname : refused) {
                page.SetText(CWelcome2::kNickname, nickname);
                Next(page, sheet);
                // Run pumps only between steps, so each attempt in this loop has to pump for
                // itself before the page and the focus are checked.
                PumpPending();
                EXPECT_TRUE(page.Visible(CWelcome2::kNickname)) << nickname;
                EXPECT_EQ(page.Focus(), page.Item(CWelcome2::kNickname)) << nickname;
            }
            page.SetText(CWelcome2::kNickname, "new_bie");
            Next(page, sheet);
        },
        [](DialogDriver& page, DialogDriver& sheet) {
            EXPECT_TRUE(page.Visible(CWelcome3::kEurope)) << "a good nickname goes on";
            Next(page, sheet);
        },
        [](DialogDriver&, DialogDriver& sheet) { sheet.Click(ID_WIZFINISH); },
    });
    // Five nicknames were refused and five boxes came, so "new_bie" passed without one.
    ASSERT_EQ(boxes.Shown().size(), std::size(refused));
    for (const HeadlessBox& box : boxes.Shown())
        EXPECT_EQ(box.caption, "Nickname error");
    EXPECT_EQ(m_prefs->m_Nickname[0], "new_bie");
}

TEST_F(FirstRunWizardTest, RegisteredNicksAndChannelsEnteredOnTheLastPageAreKept)
{
    Run({
        Next,
        [](DialogDriver& page, DialogDriver& sheet) {
            page.SetText(CWelcome2::kNickname, "oldhand");
            Next(page, sheet);
        },
        [](DialogDriver& page, DialogDriver& sheet) {
            page.Click(CWelcome3::kAmerica);
            Next(page, sheet);
        },
        [](DialogDriver& page, DialogDriver& sheet) {
            page.Click(CWelcome4::kMore);
            Next(page, sheet);
        },
        [](DialogDriver& page, DialogDriver& sheet) {
            EXPECT_EQ(page.Text(CWelcome5::kNick1), "oldhand") << "the nickname of the second page";
            // The control ids run in pairs from kNick1: +0 is the first nickname, +1 its password,
            // +2 the second nickname and +3 its password. The checks after NextRun read them back
            // as entries 0 and 1.
            page.SetText(CWelcome5::kNick1 + 1, "first-pass");
            page.SetText(CWelcome5::kNick1 + 2, "oldhand_");
            page.SetText(CWelcome5::kNick1 + 3, "second-pass");
            for (const char* channel : {"#mine", "#ours"}) {
                page.SetText(CWelcome5::kChannel, channel);
                // Skipping the first character drops the "#", so "#mine" gets the password
                // "mine-key".
                page.SetText(CWelcome5::kChannelPassword, (std::string(channel + 1) + "-key").c_str());
                page.Click(CWelcome5::kAdd);
                // Add empties the channel field and returns the focus to it, ready for the next
                // channel.
                EXPECT_EQ(page.Text(CWelcome5::kChannel), "");
                EXPECT_EQ(page.Focus(), page.Item(CWelcome5::kChannel));
            }
            sheet.Click(ID_WIZFINISH);
        },
    });
    NextRun();
    EXPECT_EQ(m_prefs->m_Nickname[0], "oldhand");
    EXPECT_EQ(m_prefs->m_NickPassword[0], "first-pass");
    EXPECT_EQ(m_prefs->m_Nickname[1], "oldhand_");
    EXPECT_EQ(m_prefs->m_NickPassword[1], "second-pass");
    EXPECT_EQ(m_prefs->m_Server[0], CWelcome3::kAmericanServer);
    EXPECT_EQ(m_prefs->m_Port[1], 7000u);
    EXPECT_EQ(m_prefs->GetChannelPassword("#mine"), "mine-key");
    EXPECT_EQ(m_prefs->GetChannelPassword("#ours"), "ours-key");
}

}  // namespace
