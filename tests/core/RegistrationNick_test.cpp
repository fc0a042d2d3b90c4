// The nickname a registration starts with: the user's own, or, for a newcomer who has set none,
// one made from the login name as ./run makes it.
#include "core/RegistrationNick.h"

#include "core/GlobalState.h"
#include "core/UserPrefs.h"
#include "support/TempConfig.h"
#include "ui/WinApp.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

namespace {

// A login name and the nickname expected from it.
struct LoginCase {
    const char* login;
    const char* nick;
};

class LoginNicknameTest : public ::testing::TestWithParam<LoginCase> {};

// Characters a nickname may not hold are dropped before the length is cut: "Ann.Example" loses its
// dot, which leaves ten letters, and ends as "AnnExampl". "_" and "-" are kept after the first
// letter but skipped before it, and a login without a usable letter gives "newcomer".
TEST_P(LoginNicknameTest, KeepsWhatANickMayHoldFromItsFirstLetterOnAtMostNine)
{
    EXPECT_EQ(LoginNickname(GetParam().login), GetParam().nick) << GetParam().login;
}

INSTANTIATE_TEST_SUITE_P(Logins, LoginNicknameTest,
                         ::testing::Values(LoginCase{"ann", "ann"}, LoginCase{"Ann.Example", "AnnExampl"},
                                           LoginCase{"bob_the-builder", "bob_the-b"}, LoginCase{"42carl", "carl"},
                                           LoginCase{"_-9dora", "dora"}, LoginCase{"d\xc3\xa9sir\xc3\xa9", "dsir"},
                                           LoginCase{"root", "root"}, LoginCase{"1234", "newcomer"}, LoginCase{"", "newcomer"},
                                           LoginCase{"x y", "xy"}));

class RegistrationNickTest : public ::testing::Test {
protected:
    RegistrationNickTest()
    {
        m_app.SetRegistryKey("Orvanne");
        // The value is copied into a string before setenv, since the pointer from getenv may not
        // survive that change. An empty optional means USER was not set, so the destructor unsets
        // it again.
        if (const char* user = std::getenv("USER")) m_user = user;
        setenv("USER", "3Erin.Example", 1);
        m_prefs = std::make_unique<CUserPrefs>();
        g_state.userPrefs = m_prefs.get();
    }
    ~RegistrationNickTest() override
    {
        // The global is cleared here because m_prefs is destroyed only after this body and would
        // leave it dangling.
        g_state.userPrefs = nullptr;
        if (m_user)
            setenv("USER", m_user->c_str(), 1);
        else
            unsetenv("USER");
    }

    TempConfig m_config;
    CWinApp m_app{"Kestrin"};
    std::unique_ptr<CUserPrefs> m_prefs;
    std::optional<std::string> m_user;
};

TEST_F(RegistrationNickTest, IsTheFirstNicknameElseTheLoginNames)
{
    EXPECT_TRUE(NicknameMissing());
    // From "3Erin.Example" the leading digit and the dot go, and the first nine letters of
    // "ErinExample" remain.
    EXPECT_EQ(RegistrationNick(), "ErinExamp");
    m_prefs->m_Nickname[0] = "kestrin";
    EXPECT_FALSE(NicknameMissing());
    EXPECT_EQ(RegistrationNick(), "kestrin");
}

}  // namespace
