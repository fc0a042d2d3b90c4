// TextSearch: finds one text inside others in time proportional to their lengths together, so
// that no text and no pattern - a script's 16 MB string, a mask from the server - can make a
// search slow. Byte for byte, or without regard to case (code page 1252). A long search can be
// asked every so often whether to go on.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

class TextSearch {
public:
    static constexpr std::size_t npos = std::string_view::npos;
    // Bytes looked at between two questions to the poll.
    static constexpr std::size_t kPollEvery = 1 << 16;

    explicit TextSearch(std::string_view what, bool foldCase = false);

    // Asked every kPollEvery bytes, over all searches of this object together; once it says
    // false, every search finds nothing and Stopped() is true.
    void SetPoll(std::function<bool()> goOn) { m_goOn = std::move(goOn); }
    bool Stopped() const { return m_stopped; }

    // Where the text first occurs in text at or after from, or npos. An empty text occurs at from.
    std::size_t Find(std::string_view text, std::size_t from = 0);
    std::size_t Length() const { return m_what.size(); }

    // Whether text matches pattern, in which "*" stands for any run of characters; the same
    // poll decides about long matches (false when it stopped).
    static bool Glob(std::string_view text, std::string_view pattern, bool foldCase,
                     const std::function<bool()>& goOn = {});

private:
    char Fold(char ch) const;
    // Counts bytes looked at; false once the poll said stop.
    bool Look(std::size_t bytes);

    std::string_view m_what;
    bool m_fold;
    // How far the text matched so far may still match after a mismatch at each position.
    std::vector<int> m_fallback;
    std::function<bool()> m_goOn;
    std::size_t m_looked = 0;
    bool m_stopped = false;
};
