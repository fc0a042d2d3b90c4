// The information bulletin's window: how a page becomes text lines (malformed pages included:
// rendering always ends), the window it opens in, and where a page moves the next check.
#include "windows/WebInfoWindow.h"

#include "Framework.h"
#include "support/HeadlessBoxes.h"
#include "support/Pump.h"
#include "windows/OutputWnd.h"
#include "windows/WebInfoCheck.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The window test points m_pMainWnd at its own frame, because CWebInfoWindow::Create is given no
// parent.
CWinApp theApp("Kestrin");

// The name becomes the last part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
struct RenderCase {
    const char* name;
    const char* page;
    std::vector<std::string> lines;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RenderCase; without it a failing case would be printed as raw bytes.
void PrintTo(const RenderCase& c, std::ostream* out)
{
    *out << c.name;
}

class RenderTest : public ::testing::TestWithParam<RenderCase> {};

TEST_P(RenderTest, GivesTheLines)
{
    std::vector<std::string> lines;
    for (const CString& line : CWebInfoWindow::Render(GetParam().page))
        lines.push_back(line.str());
    EXPECT_EQ(lines, GetParam().lines);
}

// The literal is split because a \x escape takes in every hex digit that follows: "\x0303" would
// be one escape instead of the byte 3 and the text "03".
const std::string kHeading = "\x02\x03" "03";

// Text is held until a closing tag completes a line, and each run of white space shrinks to one
// space. So in "<p>One</p>\n<p>Two</p>" the line break is carried over and gives " Two", while
// "tail" or an unclosed paragraph never becomes a line. A heading adds an empty line after itself.
// If it starts with a digit or comma, a pair of \x02 keeps that character apart from the "03"
// before it.
INSTANTIATE_TEST_SUITE_P(
    Pages, RenderTest,
    ::testing::Values(
        RenderCase{"HeadingAndParagraphs", "<h1>News</h1><p>One</p><p>Two</p>", {kHeading + "News", "", "One", "Two"}},
        // Text between paragraphs joins the next one.
        RenderCase{"LineBreaksBetweenParagraphs", "<p>One</p>\n<p>Two</p>", {"One", " Two"}},
        RenderCase{"ParagraphOverSeveralLines", "<p>A paragraph\r\nthat spans\nthree  lines.</p>",
                   {"A paragraph that spans three lines."}},
        RenderCase{"TagsInAnyCase", "<H1>Big</H1><P>x</p><B>bold</b> <I>under</i></P>",
                   {kHeading + "Big", "", "x", "\x02" "bold\x02 \x1f" "under\x1f"}},
        RenderCase{"HeadingStartingWithADigit", "<h1>2 fixes</h1>", {kHeading + "\x02\x02" "2 fixes", ""}},
        RenderCase{"HeadingStartingWithAComma", "<h1>,5 more</h1>", {kHeading + "\x02\x02,5 more", ""}},
        RenderCase{"OtherTagsDropped", "<p>a<br>b<a href=\"x\">c</a></p>", {"abc"}},
        RenderCase{"EmptyParagraphsAddNothing", "<p></p><p>x</p></p>", {"x"}},
        RenderCase{"TextAfterTheLastTagDropped", "<p>kept</p>tail", {"kept"}},
        RenderCase{"UnfinishedParagraphDropped", "<p>kept</p><p>unfinished", {"kept"}},
        RenderCase{"TagWithoutItsEnd", "<p>one</p>x < y and more", {"one"}},
        RenderCase{"TagCutOffAtTheEnd", "<p>one</p><p>two</p><a href=", {"one", "two"}},
        RenderCase{"HeadingWithoutItsEnd", "<p>one</p><h1>Heading <p>two</p>", {"one"}},
        RenderCase{"Empty", "", {}}),
    [](const ::testing::TestParamInfo<RenderCase>& info) { return std::string(info.param.name); });

struct MoveCase {
    const char* page;
    bool found;
    const char* server;
    const char* file;
};

TEST(WebInfoCheck, FindsWhereAPageMovesTheBulletin)
{
    // The text splits at its first slash, which belongs to neither half, and the next '<' is
    // enough to end it. Refused are a missing slash or '<', an empty host, a space in either half,
    // and a port above 65535 such as 99999.
    const MoveCase cases[] = {
        {"<h1>Moved</h1><serverfile>news.example.net/info/bulletin.html</serverfile>", true, "news.example.net",
         "info/bulletin.html"},
        {"<serverfile>127.0.0.1:8080/b.html<", true, "127.0.0.1:8080", "b.html"},
        {"<serverfile>no-slash-here</serverfile>", false, "", ""},
        {"<serverfile>host/no-end", false, "", ""},
        {"<serverfile>bad host/x<", false, "", ""},
        {"<serverfile>host:99999/x<", false, "", ""},
        {"<serverfile>host/a b<", false, "", ""},
        {"<serverfile>/x<", false, "", ""},
        {"no element", false, "", ""},
    };
    for (const MoveCase& c : cases) {
        // Declared inside the loop so that both start empty; a refused page must leave them so,
        // and no earlier result can leak in.
        CString server, file;
        EXPECT_EQ(CWebInfoCheck::FindServerFile(c.page, server, file), c.found ? TRUE : FALSE) << c.page;
        EXPECT_EQ(server, c.server) << c.page;
        EXPECT_EQ(file, c.file) << c.page;
    }
}

TEST(WebInfoWindow, OpensInTheMainFrameWithThePageInItsPane)
{
    HeadlessBoxes boxes;
    PumpPending();
    auto* frame = new CMDIFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, "Kestrin", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 900, 700)));
    theApp.m_pMainWnd = frame;

    auto* window = new CWebInfoWindow("<h1>3 news</h1><p>First\nparagraph.</p><p>Second <b>one</b>.</p> tail");
    ASSERT_TRUE(window->Create());
    // Kept as a plain value, so the last check needs no window object once the frame is destroyed.
    const HWND handle = window->m_hWnd;
    EXPECT_EQ(window->GetParent()->m_hWnd, frame->m_hWndMDIClient);
    CString title;
    window->GetWindowText(title);
    EXPECT_EQ(title, "Information bulletin via the Net");
    EXPECT_TRUE(window->IsWindowVisible());
    EXPECT_EQ(window->GetStyle() & WS_THICKFRAME, 0u);
    EXPECT_EQ(window->GetStyle() & WS_MAXIMIZEBOX, 0u);

    COutputWnd* pane = window->GetPane();
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->GetDlgCtrlID(), 0x4001);
    CRect client, area;
    window->GetClientRect(&client);
    pane->GetWindowRect(&area);
    // Only the sizes are compared, as one rectangle is in client and the other in screen
    // coordinates.
    EXPECT_EQ(area.Width(), client.Width());
    EXPECT_EQ(area.Height(), client.Height());
    std::string text(4096, '\0');
    // Cuts off the unused null characters, which would otherwise count in the comparison.
    text.resize(size_t(pane->GetText(text.data(), int(text.size()))));
    // The pane's text comes back without the formatting codes, even the pair placed before the
    // "3".
    EXPECT_EQ(text, "3 news\r\n\r\nFirst paragraph.\r\nSecond one.\r\n");

    frame->DestroyWindow();
    // Cleared so that nothing reaches the destroyed frame through the global application object.
    theApp.m_pMainWnd = nullptr;
    PumpPending();
    EXPECT_FALSE(::IsWindow(handle));
}

}  // namespace
