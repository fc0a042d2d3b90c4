// The login name: from the environment a login gives, else from the account itself, and the
// buffer rules of the call.
#include "base/LastError.h"
#include "base/UserName.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include <pwd.h>
#include <unistd.h>

namespace {

// Sets (or, given nullopt, removes) a variable for the test's length.
class EnvironmentVariable {
public:
    // The name pointer is kept and used again by the destructor, so it must outlive this object;
    // the tests pass literals.
    EnvironmentVariable(const char* name, std::optional<std::string> value) : m_name(name)
    {
        if (const char* old = std::getenv(name)) m_old = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    ~EnvironmentVariable()
    {
        if (m_old)
            setenv(m_name, m_old->c_str(), 1);
        else
            unsetenv(m_name);
    }

private:
    const char* m_name;
    // Empty means the variable was not set before, which the destructor restores by removing it
    // rather than leaving an empty value.
    std::optional<std::string> m_old;
};

std::string Name()
{
    char buffer[256];
    DWORD size = sizeof buffer;
    if (!GetUserName(buffer, &size)) return "(failed)";
    // On success the size comes back as the characters written plus the terminating null.
    EXPECT_EQ(size, std::string(buffer).size() + 1);
    return buffer;
}

TEST(UserName, ComesFromUserThenLognameThenTheAccount)
{
    {
        EnvironmentVariable user("USER", "ann"), logname("LOGNAME", "bea");
        EXPECT_EQ(Name(), "ann");
    }
    {
        // An empty USER counts as absent, so the lookup moves on to LOGNAME.
        EnvironmentVariable user("USER", ""), logname("LOGNAME", "bea");
        EXPECT_EQ(Name(), "bea");
    }
    EnvironmentVariable user("USER", std::nullopt), logname("LOGNAME", std::nullopt);
    const passwd* account = getpwuid(geteuid());
    ASSERT_NE(account, nullptr);
    EXPECT_EQ(Name(), account->pw_name);
}

TEST(UserName, ABufferTooSmallTellsTheRoomNeeded)
{
    EnvironmentVariable user("USER", "newcomer");
    // The name has 8 characters and needs 9 bytes with its null, one more than this buffer holds.
    // The filler shows that a failed call writes nothing.
    char buffer[8] = "xxxxxxx";
    DWORD size = sizeof buffer;
    EXPECT_FALSE(GetUserName(buffer, &size));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(size, 9u);
    EXPECT_STREQ(buffer, "xxxxxxx");
    char room[9];
    // The size still holds the 9 reported by the failed call, which is exactly the capacity of
    // this array.
    EXPECT_TRUE(GetUserName(room, &size));
    EXPECT_STREQ(room, "newcomer");
}

}  // namespace
