/*
 * Stores settings through CProfile and checks that they land in the registry under the company and
 * application names, keep their type and survive a restart. The registry here is the program's own
 * store: NextRun writes it out and drops what is in memory, so later reads have to come from what
 * was saved. Integers, strings and binary data share one section and entry scheme, and a read that
 * finds nothing of the right type gives the default.
 */
#include "base/Profile.h"
#include "base/Registry.h"
#include "base/RegistryStore.h"
#include "support/TempConfig.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class ProfileTest : public ::testing::Test {
protected:
    ProfileTest()
    {
        // Both names are needed before a key can be formed; one test leaves the second out on
        // purpose.
        m_profile.SetApplicationName("Kestrin");
        m_profile.SetRegistryKey("Orvanne");
    }

    // Stands for ending the program and starting it again. The flush must come before the reset,
    // or values not yet written would be lost.
    void NextRun()
    {
        ASSERT_TRUE(RegistryStore::FlushAll());
        RegistryStore::ResetForTests();
    }

    // Declared before the profile, so it is set up first and taken down last.
    TempConfig m_config;
    CProfile m_profile;
};

std::string Binary(const CProfile& profile, const char* section, const char* entry)
{
    // Starting values that a failed read must replace with null and zero. Left untouched, they
    // would fail the checks below.
    BYTE* data = reinterpret_cast<BYTE*>(1);
    UINT bytes = 99;
    if (!profile.GetProfileBinary(section, entry, &data, &bytes)) {
        EXPECT_EQ(data, nullptr);
        EXPECT_EQ(bytes, 0u);
        return "<none>";
    }
    // The buffer from a successful read belongs to the caller and is freed with delete[].
    std::unique_ptr<BYTE[]> owned(data);
    return std::string(reinterpret_cast<char*>(data), bytes);
}

}  // namespace

TEST_F(ProfileTest, SettingsLiveUnderTheCompanyAndApplicationKey)
{
    ASSERT_TRUE(m_profile.WriteProfileInt("Misc", "Count", 42));
    EXPECT_EQ(m_profile.GetProfileKey(), "Software\\Orvanne\\Kestrin");
    HKEY key = nullptr;
    // Reads the value through the registry calls, so a mistake that CProfile made alike in writing
    // and reading would still show.
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Orvanne\\Kestrin\\Misc", 0, KEY_READ, &key), ERROR_SUCCESS);
    DWORD type = 0, value = 0, size = sizeof value;
    EXPECT_EQ(RegQueryValueEx(key, "Count", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size), ERROR_SUCCESS);
    EXPECT_EQ(type, DWORD(REG_DWORD));
    EXPECT_EQ(value, 42u);
    RegCloseKey(key);
}

TEST_F(ProfileTest, ValuesOfEveryKindReachTheNextRun)
{
    // Long text with quotes, a backslash and bytes above 127, which a text store has to escape or
    // keep exactly.
    const std::string text = std::string(5000, 'a') + "\"quoted\" C:\\path \xe9\xfc\x80";
    // The length is given because the first byte is zero, and the text would otherwise end there.
    const std::string blob("\0\x01\xff\r\n", 5);
    ASSERT_TRUE(m_profile.WriteProfileInt("Servers", "Latitude", -515));
    ASSERT_TRUE(m_profile.WriteProfileString("Your info", "Description", text.c_str()));
    ASSERT_TRUE(m_profile.WriteProfileString("Your info", "Empty", ""));
    ASSERT_TRUE(m_profile.WriteProfileBinary("Positions", "Placement", reinterpret_cast<const BYTE*>(blob.data()),
                                             UINT(blob.size())));
    ASSERT_TRUE(m_profile.WriteProfileBinary("Positions", "Nothing", nullptr, 0));

    NextRun();
    // The value comes back unsigned, as 4294966781, and the cast turns it into -515 again. Section
    // and entry are found in another case than they were written.
    EXPECT_EQ(int(m_profile.GetProfileInt("servers", "LATITUDE", 0)), -515);
    EXPECT_EQ(m_profile.GetProfileString("Your info", "Description"), text.c_str());
    // A stored empty string is a value, so the default is not used.
    EXPECT_EQ(m_profile.GetProfileString("Your info", "Empty", "default"), "");
    EXPECT_EQ(Binary(m_profile, "Positions", "Placement"), blob);
    EXPECT_EQ(Binary(m_profile, "Positions", "Nothing"), "");
}

TEST_F(ProfileTest, MissingOrMistypedValuesGiveTheDefault)
{
    // Text that looks like a number is not converted: reading it as an integer gives the default
    // 7, not 12.
    m_profile.WriteProfileString("Misc", "Text", "12");
    m_profile.WriteProfileInt("Misc", "Number", 12);
    m_profile.WriteProfileBinary("Misc", "Blob", reinterpret_cast<const BYTE*>("12"), 2);

    EXPECT_EQ(m_profile.GetProfileInt("Misc", "Text", 7), 7u);
    EXPECT_EQ(m_profile.GetProfileInt("Misc", "Blob", 7), 7u);
    EXPECT_EQ(m_profile.GetProfileInt("Misc", "Missing", -1), UINT(-1));
    EXPECT_EQ(m_profile.GetProfileInt("No such section", "Number", 3), 3u);
    EXPECT_EQ(m_profile.GetProfileInt("Misc", nullptr, 3), 3u);
    EXPECT_EQ(m_profile.GetProfileString("Misc", "Number", "d"), "d");
    EXPECT_EQ(m_profile.GetProfileString("Misc", "Blob", "d"), "d");
    EXPECT_EQ(m_profile.GetProfileString("Misc", "Missing"), "");
    EXPECT_EQ(Binary(m_profile, "Misc", "Text"), "<none>");
    EXPECT_EQ(Binary(m_profile, "Misc", "Missing"), "<none>");

    HKEY misc = nullptr;
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Orvanne\\Kestrin", 0, KEY_READ, &misc), ERROR_SUCCESS);
    DWORD subKeys = 0;
    // This counts the keys under the application. Misc comes from the writes above, so a second
    // one could only come from reading.
    RegQueryInfoKey(misc, nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                    nullptr);
    EXPECT_EQ(subKeys, 1u) << "reading a missing section does not create it";
    RegCloseKey(misc);
}

TEST_F(ProfileTest, NullValueDeletesTheEntryAndNullEntryTheSection)
{
    m_profile.WriteProfileString("Friends", "Count", "2");
    m_profile.WriteProfileString("Friends", "00000000Name", "bob");
    // Lies in another section, to show that deleting Friends leaves the rest alone.
    m_profile.WriteProfileInt("Misc", "Kept", 1);

    EXPECT_TRUE(m_profile.WriteProfileString("Friends", "Count", nullptr));
    EXPECT_EQ(m_profile.GetProfileString("Friends", "Count", "gone"), "gone");
    EXPECT_EQ(m_profile.GetProfileString("Friends", "00000000Name"), "bob");
    EXPECT_TRUE(m_profile.WriteProfileString("Friends", "Count", nullptr)) << "deleting twice is no failure";

    // Removes the section with all its entries, found in spite of the other case.
    EXPECT_TRUE(m_profile.WriteProfileString("FRIENDS", nullptr, nullptr));
    EXPECT_EQ(m_profile.GetProfileString("Friends", "00000000Name", "gone"), "gone");
    EXPECT_EQ(m_profile.GetProfileInt("Misc", "Kept", 0), 1u);
    // The section is already gone, and deleting it again still succeeds.
    EXPECT_TRUE(m_profile.WriteProfileString("Friends", nullptr, nullptr));

    NextRun();
    // Checks that the key itself is gone from the saved store, not just its values.
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Orvanne\\Kestrin\\Friends", 0, KEY_READ, &key),
              ERROR_FILE_NOT_FOUND);
}

TEST_F(ProfileTest, WithoutARegistryKeyNothingIsStored)
{
    // Has an application name but no company, so no key can be formed: writes fail, reads give
    // their defaults and the key reads as empty.
    CProfile unset;
    unset.SetApplicationName("Kestrin");
    EXPECT_FALSE(unset.WriteProfileInt("Misc", "Count", 1));
    EXPECT_FALSE(unset.WriteProfileString("Misc", "Name", "x"));
    EXPECT_EQ(unset.GetProfileInt("Misc", "Count", 5), 5u);
    EXPECT_EQ(unset.GetProfileString("Misc", "Name", "d"), "d");
    EXPECT_EQ(unset.GetProfileKey(), "");
    // This profile has its key, so the refusal comes from the null or empty section name.
    EXPECT_FALSE(m_profile.WriteProfileInt(nullptr, "Count", 1));
    EXPECT_FALSE(m_profile.WriteProfileInt("", "Count", 1));

    // Starts at 99 so that a failed query does not pass as zero. The refused writes must not leave
    // even the outer Software key behind.
    DWORD subKeys = 99;
    RegQueryInfoKey(HKEY_CURRENT_USER, nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, nullptr, nullptr, nullptr,
                    nullptr, nullptr);
    EXPECT_EQ(subKeys, 0u);
}

TEST_F(ProfileTest, ABurstOfListWritesIsKeptWhole)
{
    constexpr int kCount = 500;
    char name[32];
    for (int i = 0; i < kCount; ++i) {
        // Zero padding gives names of equal length: 7 becomes 00000007Channel, which fits the
        // buffer of 32.
        std::snprintf(name, sizeof name, "%08iChannel", i);
        ASSERT_TRUE(m_profile.WriteProfileString("Channels", name, ("#channel" + std::to_string(i)).c_str()));
    }
    ASSERT_TRUE(m_profile.WriteProfileInt("Channels", "Count", kCount));

    // The test asks for no flush during the 501 writes, so all of them depend on this one.
    NextRun();
    ASSERT_EQ(m_profile.GetProfileInt("Channels", "Count", 0), UINT(kCount));
    for (int i = 0; i < kCount; ++i) {
        std::snprintf(name, sizeof name, "%08iChannel", i);
        // Compares every entry and stops at the first wrong one, so a lost or swapped write shows
        // once and not hundreds of times.
        ASSERT_EQ(m_profile.GetProfileString("Channels", name), ("#channel" + std::to_string(i)).c_str());
    }
}
