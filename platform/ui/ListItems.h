// ListItems: the items of a list box or combo box (text, data, height) with the list's rules:
// sorted insertion without regard to case, prefix and exact search from a start index.
#pragma once

#include "base/Types.h"

#include <memory>
#include <string>
#include <vector>

class ListItems {
public:
    struct Item {
        std::string text;
        uintptr_t data = 0;
        int height = 0;
    };

    int Count() const { return int(m_items.size()); }
    bool Valid(int index) const { return index >= 0 && index < Count(); }
    Item& At(int index) { return *m_items[std::size_t(index)]; }
    const Item& At(int index) const { return *m_items[std::size_t(index)]; }

    // Where a text goes in a sorted list: after every item that sorts before it or equal.
    int SortedPosition(const std::string& text) const;
    // Inserts at index (-1 or past the end: at the end); returns the index used.
    int Insert(int index, Item item);
    void Erase(int index);
    void Clear() { m_items.clear(); }

    // The first item after `startAfter` (wrapping; -1 searches from the top) whose text starts
    // with prefix, or equals text, without regard to case; -1 when there is none.
    int FindPrefix(int startAfter, const std::string& prefix) const;
    int FindExact(int startAfter, const std::string& text) const;
    // FindExact from the top for items in the list's order: a halving search.
    int FindExactInOrder(const std::string& text) const;

    // The list's order: without regard to case first, then byte by byte.
    static int Compare(const std::string& a, const std::string& b);

private:
    template <typename Match>
    int Find(int startAfter, Match match) const;
    // Held by pointer: an insertion or removal in a long list (a busy channel's people) moves
    // pointers, not the items themselves.
    std::vector<std::unique_ptr<Item>> m_items;
};
