/*
 * Checks the table of system variables that scripts read: exact-case names, positions counted from
 * 1, types, access, and entries worked out from g_state or the clock at the moment they are read.
 * Tests build their own table, so values set by name or position do not carry over. g_state and
 * the test clock are shared by the whole program, so the test that fills them also clears them
 * again.
 */
#include "script/SystemVariables.h"

#include "base/Clock.h"
#include "core/GlobalState.h"

#include <gtest/gtest.h>

namespace {

// Null stands for a position the table refuses, and `access` is then left as the caller set it.
CVariable* Entry(SystemVariables& table, int n, int* access = nullptr)
{
    CVariable* value = nullptr;
    int a = -1;
    if (!table.GetVariable(n, &value, &a))
        return nullptr;
    if (access)
        *access = a;
    return value;
}

TEST(SystemVariables, PositionsOfTheTable)
{
    SystemVariables table;
    const struct { const char* name; int index; } cases[] = {
        {"sSysServer", 1}, {"iSysHandled", 10}, {"sSysText", 16}, {"sSysParam1", 18}, {"sSysParam14", 31},
        {"sSysKiller", 40}, {"sC", 41}, {"sN", 42}, {"sNorC", 43}, {"sSysLocalAddress", 45},
        {"iSysDCCPosition", 46}, {"ssysserver", 0}, {"", 0}, {"sSysParam15", 0},
    };
    // A miss gives 0, which can never be mistaken for an entry because positions start at 1.
    for (const auto& c : cases)
        EXPECT_EQ(table.FindIndex(c.name), c.index) << c.name;
    EXPECT_EQ(Entry(table, 0), nullptr);
    EXPECT_EQ(Entry(table, 47), nullptr);
    ASSERT_NE(Entry(table, 46), nullptr);
}

TEST(SystemVariables, OnlyTheTextIsWritable)
{
    SystemVariables table;
    for (int n = 1; n <= 46; ++n) {
        int access = -1;
        ASSERT_NE(Entry(table, n, &access), nullptr) << n;
        // Position 16 is sSysText.
        EXPECT_EQ(access, n == 16 ? accessAny : accessReadOnly) << n;
    }
}

TEST(SystemVariables, TypesFollowTheNames)
{
    SystemVariables table;
    for (const char* name : {"iSysConnected", "iSysNumeric", "iSysDCCPort", "iSysDCCPosition"})
        EXPECT_EQ(Entry(table, table.FindIndex(name))->GetTypeString(), "i") << name;
    for (const char* name : {"sSysText", "sSysParam7", "sNorC"})
        EXPECT_EQ(Entry(table, table.FindIndex(name))->GetTypeString(), "s") << name;
}

TEST(SystemVariables, NorCFallsBackToTheNick)
{
    SystemVariables table;
    table.SetStringByName("sN", "Bob");
    // sC is still empty here, so the entry gives sN; once sC holds "#x" it wins.
    EXPECT_EQ(Entry(table, 43)->GetString(), "Bob");
    table.SetStringByName("sC", "#x");
    EXPECT_EQ(Entry(table, 43)->GetString(), "#x");
}

TEST(SystemVariables, ByNameAndByPosition)
{
    SystemVariables table;
    table.SetIntegerByName("iSysDCCPosition", 123456);
    EXPECT_EQ(Entry(table, 46)->GetInteger(), 123456);
    // SetString counts from 0, FindIndex from 1: sSysParam1 is found at 18, and 18 - 1 + 13 = 30
    // is sSysParam14, found at 31.
    table.SetString(table.FindIndex("sSysParam1") - 1 + 13, "fourteenth");
    EXPECT_EQ(table.GetStringByName("sSysParam14"), "fourteenth");
}

TEST(SystemVariables, ComputedEntriesReadTheConnection)
{
    SystemVariables table;
    g_state.serverName = "irc.example.net";
    g_state.currentNick = "me";
    g_state.connected = 1;
    g_state.localAddress = "127.0.0.1";
    EXPECT_EQ(Entry(table, 1)->GetString(), "irc.example.net");
    EXPECT_EQ(Entry(table, 2)->GetString(), "me");
    EXPECT_EQ(Entry(table, 5)->GetInteger(), 1);
    EXPECT_EQ(Entry(table, 45)->GetString(), "127.0.0.1");
    g_state.connected = 0;
    EXPECT_EQ(Entry(table, 5)->GetInteger(), 0);
    g_state.serverName.Empty();
    g_state.currentNick.Empty();
    g_state.localAddress.Empty();

    ClockForTests::SetWallTime(1000000000);
    EXPECT_EQ(Entry(table, 7)->GetInteger(), 1000000000);
    EXPECT_EQ(Entry(table, 8)->GetString().GetLength(), 8);  // HH:MM:SS
    // Without this, later tests could still see the pinned time.
    ClockForTests::Release();
}

}  // namespace
