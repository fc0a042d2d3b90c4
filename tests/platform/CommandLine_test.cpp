/*
 * Checks how SplitCommandLine cuts a command line into words, with a table of lines and the words
 * expected from them, covering blanks, quotes and backslashes.
 */
#include "base/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Turns the CString words into std::string so that a whole list can be compared with == and
// printed by gtest on a mismatch.
std::vector<std::string> Words(const char* line)
{
    std::vector<std::string> words;
    for (const CString& word : SplitCommandLine(line)) words.push_back(word.str());
    return words;
}

using WordList = std::vector<std::string>;

}  // namespace

TEST(CommandLine, SplitsAtBlanksAndGroupsQuotes)
{
    // Quotes group without ending a word, so half"way there"now stays one word, while an empty
    // pair still yields an empty word.
    struct Case { const char* line; WordList want; } cases[] = {
        {"a b\tc", {"a", "b", "c"}},
        {"  lead  and trail  ", {"lead", "and", "trail"}},
        {"\"c:\\program files\\x.exe\" arg", {"c:\\program files\\x.exe", "arg"}},
        {"half\"way there\"now", {"halfway therenow"}},
        {"\"\" x", {"", "x"}},
        {"\"unclosed quote", {"unclosed quote"}},
        {"\"say \"\"hi\"\"\"", {"say \"hi\""}},
        {"c:\\dir\\file.txt", {"c:\\dir\\file.txt"}},      // backslashes alone are literal
        {"a\\\\\"b c\"", {"a\\b c"}},                      // 2n backslashes: n, and the quote groups
        {"a\\\"b c", {"a\"b", "c"}},                       // 2n+1: n, and a literal quote
        {"a\\\\\\\"b", {"a\\\"b"}},
        {"", {}},
        {"   ", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Words(c.line), c.want) << c.line;
    // A null line gives no words, just as an empty one does.
    EXPECT_TRUE(SplitCommandLine(nullptr).empty());
}
