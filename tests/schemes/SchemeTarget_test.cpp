// What the usage rules of schemes see of a document window: the class word it answers, with
// the channel, nick or script window name it is found by.
#include "schemes/SchemeTarget.h"

#include "Framework.h"
#include "support/ClassWordWindow.h"
#include "support/Pump.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One window to build and the answer expected for it. The name becomes the suffix of the test's
// name, so it has to be unique and made of letters, digits and underscores.
struct TargetCase {
    const char* name;
    const char* word;
    const char* title;
    const char* scriptName;  // a script text window's own name, else empty
    SchemeTarget::Kind kind;
    const char* target;
};

// Lets a failed case print its name instead of the raw bytes of the struct.
std::ostream& operator<<(std::ostream& os, const TargetCase& c) { return os << c.name; }

class SchemeTargets : public ::testing::TestWithParam<TargetCase> {
protected:
    void SetUp() override
    {
        frame = new CMDIFrameWnd;
        ASSERT_TRUE(frame->Create(nullptr, "Kestrin", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 640, 480)));
    }
    void TearDown() override
    {
        // The pump lets messages left over from the destruction run before the next case makes its
        // own frame.
        frame->DestroyWindow();
        PumpPending();
    }
    CMDIFrameWnd* frame = nullptr;
};

TEST_P(SchemeTargets, DocumentWindowsAreKnownByTheirClassWord)
{
    const TargetCase& c = GetParam();
    auto* doc = new ClassWordWindow(c.word, c.scriptName);
    // The qualified call picks the base class's Create whatever the derived class declares under
    // that name. The window becomes a child of the frame and goes down with it in TearDown.
    ASSERT_TRUE(doc->CMDIChildWnd::Create(nullptr, c.title, PLUMWND_VISIBLE, CFrameWnd::rectDefault, frame));
    const SchemeTarget target = SchemeTargetOf(doc);
    EXPECT_EQ(target.kind, c.kind);
    EXPECT_EQ(target.name, c.target);
}

// The expected name is cut from the title for channels and chats: "#kestrin - Welcome" gives
// "#kestrin".
INSTANTIATE_TEST_SUITE_P(
    Cases, SchemeTargets,
    ::testing::Values(TargetCase{"channel", "CChanWnd", "#kestrin - Welcome", "", SchemeTarget::Channel, "#kestrin"},
                      TargetCase{"private_chat", "CMessageWnd", "alice (a@example.org)", "", SchemeTarget::Nick, "alice"},
                      TargetCase{"motd", "CMOTDWindow", "Message of the day", "", SchemeTarget::BuiltIn, "CMOTDWindow"},
                      TargetCase{"script_window", "CTextWindow", "Output", "notes", SchemeTarget::BuiltIn, "CTextWindow:notes"},
                      TargetCase{"no_word", "", "Preferences", "", SchemeTarget::Unknown, ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
