// Finding a text in another and matching masks: the same answers as a plain search and a plain
// backtracking match on every small text of a few letters, folding case where asked, and a long
// search that its poll stops.
#include "core/TextSearch.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

// Every text of up to `length` letters of the alphabet, in order.
template <typename F>
void ForEachText(const std::string& alphabet, int length, F&& each)
{
    std::string text;
    const auto grow = [&](auto&& self) -> void {
        each(text);
        if (int(text.size()) == length)
            return;
        for (char ch : alphabet) {
            text.push_back(ch);
            self(self);
            text.pop_back();
        }
    };
    grow(grow);
}

bool SlowGlob(std::string_view text, std::string_view pattern)
{
    if (pattern.empty())
        return text.empty();
    if (pattern[0] == '*')
        return SlowGlob(text, pattern.substr(1)) || (!text.empty() && SlowGlob(text.substr(1), pattern));
    return !text.empty() && text[0] == pattern[0] && SlowGlob(text.substr(1), pattern.substr(1));
}

TEST(TextSearch, FindsWhatAPlainSearchFindsFromEveryStart)
{
    ForEachText("ab", 7, [](const std::string& text) {
        ForEachText("ab", 4, [&](const std::string& what) {
            TextSearch search(what);
            for (std::size_t from = 0; from <= text.size(); ++from)
                ASSERT_EQ(search.Find(text, from), std::string_view(text).find(what, from))
                    << '"' << what << "\" in \"" << text << "\" from " << from;
        });
    });
}

TEST(TextSearch, CaseFoldsOnlyWhenAsked)
{
    struct Case {
        const char* text;
        const char* what;
        bool fold;
        std::size_t at;
    };
    const Case cases[] = {
        {"xxHeLLo", "hello", true, 2},
        {"xxHeLLo", "hello", false, TextSearch::npos},
        {"J\xD6RG", "\xF6r", true, 1},
        {"\xD7", "\xF7", true, TextSearch::npos},
        {"abc", "abcd", true, TextSearch::npos},
        {"abc", "", false, 0},
    };
    for (const Case& c : cases) {
        TextSearch search(c.what, c.fold);
        EXPECT_EQ(search.Find(c.text), c.at) << c.what << " in " << c.text;
    }
}

TEST(TextSearch, GlobsAsABacktrackingMatchDoes)
{
    ForEachText("ab", 6, [](const std::string& text) {
        ForEachText("ab*", 5, [&](const std::string& pattern) {
            ASSERT_EQ(TextSearch::Glob(text, pattern, false), SlowGlob(text, pattern))
                << '"' << text << "\" ~ \"" << pattern << '"';
        });
    });
}

TEST(TextSearch, ThePollIsAskedAlongALongSearchAndCanStopIt)
{
    // A text in which the pattern almost occurs everywhere.
    const std::string text(TextSearch::kPollEvery * 4, 'a');
    const std::string what = std::string(1000, 'a') + "b";
    int asked = 0;
    TextSearch search(what);
    search.SetPoll([&asked] { return ++asked < 3; });
    EXPECT_EQ(search.Find(text), TextSearch::npos);
    EXPECT_TRUE(search.Stopped());
    EXPECT_EQ(asked, 3);
    // Stopped, it finds nothing any more, even what is there.
    EXPECT_EQ(search.Find(what), TextSearch::npos);

    int globAsked = 0;
    EXPECT_TRUE(TextSearch::Glob(text + "b", "*" + what + "*", false, [&] { return ++globAsked > 0; }));
    EXPECT_GE(globAsked, 3);
    EXPECT_FALSE(TextSearch::Glob(text + "b", "*" + what + "*", false, [] { return false; }));
}

}  // namespace
