#include "core/TextSearch.h"

#include "base/Cp1252.h"

TextSearch::TextSearch(std::string_view what, bool foldCase) : m_what(what), m_fold(foldCase) {}

char TextSearch::Fold(char ch) const
{
    return m_fold ? Cp1252ToLower(ch) : ch;
}

bool TextSearch::Look(std::size_t bytes)
{
    if (m_stopped)
        return false;
    const std::size_t before = m_looked / kPollEvery;
    m_looked += bytes;
    if (m_goOn && m_looked / kPollEvery != before && !m_goOn())
        m_stopped = true;
    return !m_stopped;
}

std::size_t TextSearch::Find(std::string_view text, std::size_t from)
{
    const std::size_t m = m_what.size();
    if (m_stopped || from > text.size())
        return npos;
    if (m == 0)
        return from;
    if (text.size() - from < m)
        return npos;
    // Made once, and only when the text can hold what is looked for at all.
    if (m_fallback.empty()) {
        m_fallback.assign(m, 0);
        for (std::size_t i = 1, k = 0; i < m; ++i) {
            while (k > 0 && Fold(m_what[i]) != Fold(m_what[k]))
                k = std::size_t(m_fallback[k - 1]);
            if (Fold(m_what[i]) == Fold(m_what[k]))
                ++k;
            m_fallback[i] = int(k);
            if ((i & 0xFFFF) == 0 && !Look(0x10000))
                return npos;
        }
    }
    // Each byte of the text is passed once; a mismatch only moves along the fallbacks, which
    // together never take back more than was matched.
    std::size_t k = 0;
    std::size_t counted = from;
    for (std::size_t i = from; i < text.size(); ++i) {
        const char ch = Fold(text[i]);
        while (k > 0 && ch != Fold(m_what[k]))
            k = std::size_t(m_fallback[k - 1]);
        if (ch == Fold(m_what[k]))
            ++k;
        if (k == m) {
            Look(i + 1 - counted);
            return m_stopped ? npos : i + 1 - m;
        }
        if (i - counted >= kPollEvery) {
            if (!Look(i - counted))
                return npos;
            counted = i;
        }
    }
    Look(text.size() - counted);
    return npos;
}

bool TextSearch::Glob(std::string_view text, std::string_view pattern, bool foldCase,
                      const std::function<bool()>& goOn)
{
    // The pieces between the stars must come in order: the first at the start, the last at
    // the end, each other one where it first occurs after the one before it. That first
    // occurrence is never a wrong choice, so nothing is tried twice.
    const std::size_t firstStar = pattern.find('*');
    TextSearch whole(pattern, foldCase);
    const auto equal = [&whole](std::string_view a, std::string_view b) {
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (whole.Fold(a[i]) != whole.Fold(b[i]))
                return false;
        }
        return true;
    };
    if (firstStar == std::string_view::npos)
        return text.size() == pattern.size() && equal(text, pattern);
    const std::string_view head = pattern.substr(0, firstStar);
    const std::string_view tail = pattern.substr(pattern.rfind('*') + 1);
    if (text.size() < head.size() + tail.size() || !equal(text.substr(0, head.size()), head) ||
        !equal(text.substr(text.size() - tail.size()), tail))
        return false;
    const std::string_view middle = text.substr(0, text.size() - tail.size());
    std::size_t at = head.size();
    std::size_t looked = 0;
    std::size_t piece = firstStar + 1;
    const std::size_t lastStar = pattern.rfind('*');
    while (piece <= lastStar) {
        const std::size_t end = pattern.find('*', piece);
        if (end > piece) {
            TextSearch search(pattern.substr(piece, end - piece), foldCase);
            search.m_goOn = goOn;
            search.m_looked = looked;
            const std::size_t found = search.Find(middle, at);
            looked = search.m_looked;
            if (found == npos)
                return false;
            at = found + search.Length();
        }
        piece = end + 1;
    }
    return true;
}
