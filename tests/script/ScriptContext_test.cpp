/*
 * Resolves script names to a pair of place and index through a ScriptContext, then turns such
 * pairs back into variables with the access they have there. Places 0, 1 and 2 are the locals, the
 * module-wide table and the system variables; a larger place is the id of the module that owns a
 * global. The fixture's tables share some names on purpose, so that a lookup in the wrong order
 * gives a different pair.
 */
#include "script/ScriptContext.h"

#include "script/SystemVariables.h"
#include "script/VariableDefinitions.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class ScriptContextTest : public ::testing::Test {
protected:
    ScriptContextTest()
    {
        // Contexts reach the system variables and the installed globals through shared state that
        // outlives the fixture, so the destructor has to undo both, or they would point into
        // destroyed members.
        g_systemVariables = &m_system;
        m_locals.Add("sSysNick", 1);  // hides the system variable of that name
        m_locals.Add("iLocal", 2);
        m_module.Add("iShared", 3);
        m_module.Add("sSysServer", 4);  // hidden by the system variable
        m_globalsA.Add("iShared", 5);
        m_globalsA.Add("iTwice", 6);
        m_globalsB.Add("iTwice", 7);
        ScriptContext::InstalledGlobals() = {{1001, &m_globalsA}, {1002, &m_globalsB}};
    }
    ~ScriptContextTest() override
    {
        ScriptContext::InstalledGlobals().clear();
        g_systemVariables = nullptr;
    }

    std::string Find(const ScriptContext& context, const char* name)
    {
        // -9 is in no expected result, so an output that FindVariable leaves unset shows up in the
        // comparison.
        int place = -9;
        int index = -9;
        context.FindVariable(name, place, index);
        return index == -1 ? "none" : std::to_string(place) + "/" + std::to_string(index);
    }
    std::string Get(const ScriptContext& context, int place, int index)
    {
        int access = -1;
        try {
            CVariable* value = context.GetVariable(place, index, &access);
            return value ? "right " + std::to_string(access) : "null";
        } catch (const CString& message) {
            return message.c_str();
        }
    }

    SystemVariables m_system;
    VariableDefinitions m_locals, m_module, m_globalsA, m_globalsB;
};

TEST_F(ScriptContextTest, NamesResolveLocalsFirstThenSystemModuleAndLastGlobal)
{
    ScriptContext context(1001, &m_module, "Hello", &m_locals);
    EXPECT_EQ(Find(context, "sSysNick"), "0/1");
    EXPECT_EQ(Find(context, "iLocal"), "0/2");
    // The module's own sSysServer has id 4, but the system table comes before the module's and
    // answers first.
    EXPECT_EQ(Find(context, "sSysServer"), "2/1");
    EXPECT_EQ(Find(context, "iShared"), "1/3");
    EXPECT_EQ(Find(context, "iTwice"), "1002/7");
    EXPECT_EQ(Find(context, "ilocal"), "none");

    // The command processor's context: system variables and globals only.
    ScriptContext typed(0, nullptr, "", nullptr);
    EXPECT_EQ(Find(typed, "sSysNick"), "2/2");
    EXPECT_EQ(Find(typed, "iShared"), "1001/5");
    EXPECT_EQ(Find(typed, "iLocal"), "none");
}

TEST_F(ScriptContextTest, OwnNameBehindAPrefixWithoutCapitals)
{
    ScriptContext context(1001, &m_module, "Hello", &m_locals);
    EXPECT_TRUE(context.IsFunction("Hello"));
    // Small letters may precede the name: "xy" passes, the capital in "XHello" does not, and
    // "xHelloo" does not end in the name.
    EXPECT_TRUE(context.IsFunction("xyHello"));
    EXPECT_FALSE(context.IsFunction("ab"));
    EXPECT_FALSE(context.IsFunction("xHelloo"));
    EXPECT_FALSE(context.IsFunction("XHello"));
    EXPECT_FALSE(ScriptContext(0, nullptr, "", nullptr).IsFunction("Hello"));
}

TEST_F(ScriptContextTest, VariablesGoneSinceCompilingAreScriptErrors)
{
    ScriptContext context(1001, &m_module, "Hello", &m_locals);
    EXPECT_EQ(Get(context, 0, 2), "right 1");
    m_locals.Remove("iLocal");
    // The place picks the message. Module 1002 is installed but has no id 9, while 1003 and -5
    // match no installed module at all.
    const struct { int place; int index; const char* result; } cases[] = {
        {0, 2, "A required local variable for this function has been deleted."},
        {1, 9, "A required module-wide variable for this function has been deleted."},
        {2, 999, "A required system variable for this function doesn't exist."},
        {1002, 9, "A required global variable for this script function has been deleted."},
        {1003, 5, "A module containing a required global variable for this script function has been removed from "
                  "the system."},
        {-5, 5, "A module containing a required global variable for this script function has been removed from "
                "the system."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Get(context, c.place, c.index), c.result) << c.place;
    ScriptContext typed(0, nullptr, "", nullptr);
    EXPECT_EQ(Get(typed, 0, 1), "A required local variable for this function has been deleted.");
}

TEST_F(ScriptContextTest, AGlobalWritableInItsOwnModuleIsReadOnlyToOthers)
{
    // Level 1, which Add gives, counts as 2 in the owning module and 0 elsewhere. Level 0 stays 0
    // even for the owner, and level 2 stays 2 even for another module.
    m_globalsA.SetAccess("iTwice", 0);
    m_globalsB.SetAccess("iTwice", 2);
    ScriptContext own(1001, &m_module, "Hello", &m_locals);
    ScriptContext other(1002, nullptr, "Other", nullptr);
    ScriptContext typed(0, nullptr, "", nullptr);
    EXPECT_EQ(Get(own, 1001, 5), "right 2");
    EXPECT_EQ(Get(other, 1001, 5), "right 0");
    EXPECT_EQ(Get(typed, 1001, 5), "right 0");
    EXPECT_EQ(Get(own, 1001, 6), "right 0");
    EXPECT_EQ(Get(own, 1002, 7), "right 2");
    EXPECT_EQ(Get(own, 2, 16), "right 2");  // sSysText
    EXPECT_EQ(Get(own, 2, 1), "right 0");
}

}  // namespace
