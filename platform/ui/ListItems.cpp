/*
 * Keeps a list's items and finds them by prefix or by whole text. One comparison without regard to
 * case underlies both the sort and the searches, so an item placed by SortedPosition can be found
 * again by the halving search. Insert puts an item wherever it is told, so FindExactInOrder holds
 * only while the items stand in Compare's order; the searches built on Find work in any order.
 */
#include "ui/ListItems.h"

#include "base/Cp1252.h"

#include <algorithm>

namespace {

// Both strings must hold at least count bytes, which each caller settles from the sizes first.
// Bytes compare as unsigned, so codes above 127 sort after the ASCII letters.
int CompareNoCase(const std::string& a, const std::string& b, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        const unsigned char x = static_cast<unsigned char>(Cp1252ToLower(a[i]));
        const unsigned char y = static_cast<unsigned char>(Cp1252ToLower(b[i]));
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

}  // namespace

int ListItems::Compare(const std::string& a, const std::string& b)
{
    const std::size_t common = std::min(a.size(), b.size());
    if (int c = CompareNoCase(a, b, common))
        return c;
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    // Texts that differ only in case still get a fixed order: "Bob" goes before "bob", as B is 66
    // and b is 98.
    return a.compare(b) < 0 ? -1 : a.compare(b) > 0 ? 1 : 0;
}

int ListItems::SortedPosition(const std::string& text) const
{
    auto it = std::upper_bound(m_items.begin(), m_items.end(), text,
                               [](const std::string& t, const std::unique_ptr<Item>& item) { return Compare(t, item->text) < 0; });
    return int(it - m_items.begin());
}

int ListItems::Insert(int index, Item item)
{
    if (index < 0 || index > Count())
        index = Count();
    m_items.insert(m_items.begin() + index, std::make_unique<Item>(std::move(item)));
    return index;
}

void ListItems::Erase(int index)
{
    if (Valid(index))
        m_items.erase(m_items.begin() + index);
}

template <typename Match>
int ListItems::Find(int startAfter, Match match) const
{
    const int n = Count();
    if (n == 0)
        return -1;
    // The start item itself is tried last: with five items and startAfter 3 the order is 4, 0, 1,
    // 2, 3, so a sole match is found again.
    const int first = startAfter < 0 || startAfter >= n ? 0 : startAfter + 1;
    for (int k = 0; k < n; ++k) {
        const int i = (first + k) % n;
        if (match(m_items[std::size_t(i)]->text))
            return i;
    }
    return -1;
}

int ListItems::FindPrefix(int startAfter, const std::string& prefix) const
{
    return Find(startAfter, [&](const std::string& t) { return t.size() >= prefix.size() && CompareNoCase(t, prefix, prefix.size()) == 0; });
}

int ListItems::FindExact(int startAfter, const std::string& text) const
{
    return Find(startAfter, [&](const std::string& t) { return t.size() == text.size() && CompareNoCase(t, text, text.size()) == 0; });
}

int ListItems::FindExactInOrder(const std::string& text) const
{
    // Compare orders first without regard to case and then by length, so every item equal to
    // the text in those terms stands together, the first of them where this search ends.
    auto before = [](const std::unique_ptr<Item>& item, const std::string& t) {
        const std::size_t common = std::min(item->text.size(), t.size());
        if (int c = CompareNoCase(item->text, t, common))
            return c < 0;
        return item->text.size() < t.size();
    };
    const auto it = std::lower_bound(m_items.begin(), m_items.end(), text, before);
    // The search ends at the first item not before the text, which may be a later text or the end,
    // so equality is tested here.
    if (it == m_items.end() || (*it)->text.size() != text.size() || CompareNoCase((*it)->text, text, text.size()) != 0)
        return -1;
    return int(it - m_items.begin());
}
