/*
 * Follows lines of text through chained sinks into a pane's history. One sink appends to a pane,
 * one puts a prefix before the line and passes it to the next sink, and the base sink drops what
 * it gets. A chain is built from its far end, because each sink is given the address of the one it
 * writes to.
 */
#include "windows/OutputBuffer.h"

#include "support/MessageRecorder.h"
#include "windows/OutputWnd.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// GetText returns how much it wrote, and the string is cut to that.
std::string History(const COutputWnd& pane)
{
    std::string text(4096, '\0');
    text.resize(pane.GetText(text.data(), int(text.size())));
    return text;
}

TEST(OutputSinks, APaneSinkAppendsEveryLineEvenAnEmptyOne)
{
    COutputWnd pane(1);
    ob<COutputWnd> sink(&pane);
    // The leading bold code is not part of the history text.
    sink.Write(CellText("\x02hello"));
    sink.Write(CellText());
    EXPECT_EQ(History(pane), "hello\r\n\r\n");
}

// A command may close the window it was typed in; what it writes afterwards goes nowhere.
TEST(OutputSinks, APaneSinkWritesNothingOnceThePanesWindowHasGone)
{
    MessageLog log({});
    RecordingWnd top(log, "top");
    ASSERT_TRUE(top.CreateTop(RECT{0, 0, 200, 100}, WS_POPUP));
    auto* pane = new COutputWnd(1);
    ASSERT_TRUE(pane->Create(RECT{0, 0, 200, 100}, &top, 1));
    ob<COutputWnd> sink(pane);
    sink.Write(CellText("before"));
    EXPECT_EQ(History(*pane), "before\r\n");
    pane->DestroyWindow();
    // The pane object goes too, so the sink has to know this without asking the pane.
    delete pane;
    sink.Write(CellText("after"));
    top.DestroyWindow();
}

TEST(OutputSinks, NestedPrefixesComeInnerFirst)
{
    COutputWnd pane(1);
    ob<COutputWnd> sink(&pane);
    obp<COutputBuffer> inner(&sink, CellText("[inner] "));
    // The literal is split because "\x034" would be read as one hex escape.
    obp<COutputBuffer> outer(&inner, CellText("\x03" "4[outer] "));
    // Grows from the outside in: "line", "[outer] line", "[inner] [outer] line".
    outer.Write(CellText("line"));
    EXPECT_EQ(History(pane), "[inner] [outer] line\r\n");
}

// Most runs write nothing: a prefix given as a function is made at the first line, once.
TEST(OutputSinks, AMadePrefixIsMadeAtTheFirstLineAndKept)
{
    COutputWnd pane(1);
    ob<COutputWnd> sink(&pane);
    int made = 0;
    const auto make = [&] {
        ++made;
        return CellText(("[" + std::to_string(made) + "] ").c_str());
    };
    {
        obp<COutputBuffer> silent(&sink, make);
    }
    EXPECT_EQ(made, 0);
    obp<COutputBuffer> prefixed(&sink, make);
    prefixed.Write(CellText("one"));
    prefixed.Write(CellText("two"));
    // Made again for the second line, the prefix would read "[2] ".
    EXPECT_EQ(made, 1);
    EXPECT_EQ(History(pane), "[1] one\r\n[1] two\r\n");
}

TEST(OutputSinks, ThePlainSinkSwallowsOutput)
{
    COutputBuffer nowhere;
    obp<COutputBuffer> prefixed(&nowhere, CellText("x "));
    prefixed.Write(CellText("lost"));
    nowhere.Write(CellText("lost too"));
    SUCCEED();
}

}  // namespace
