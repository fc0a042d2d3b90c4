// vec<T>: the client's owning array of pointers to heap elements.
//
// Slots from count up to capacity are always null; a slot below count may be
// null (a hole left by setting past the end). Every non-null element belongs
// to the array: replacing, removing or destroying deletes it.
#pragma once

#include "core/ReportBug.h"

#include <climits>
#include <new>

template <typename T>
class vec {
public:
    vec() = default;
    ~vec()
    {
        Free();
        delete m_fallback;
    }

    // Copies would delete the same elements twice; Assign makes deep copies.
    vec(const vec&) = delete;
    vec& operator=(const vec&) = delete;
    // A move hands the elements over and leaves the source empty.
    vec(vec&& other) noexcept { Take(other); }
    vec& operator=(vec&& other) noexcept
    {
        if (&other != this) {
            Free();
            Take(other);
        }
        return *this;
    }

    int GetCount() const { return m_count; }
    int GetCapacity() const { return m_capacity; }
    bool IsNull(int index) const { return index < 0 || index >= m_count || m_items[index] == nullptr; }

    // Stores a heap copy of value at index, growing the array with null slots.
    void Set(int index, const T& value)
    {
        if (index < 0) {
            ReportBug("vec.h", 139);
            return;
        }
        if (index >= m_capacity && !Grow(static_cast<long long>(index) + 1))
            return;
        T* copy = new T(value);
        delete m_items[index];
        m_items[index] = copy;
        if (index >= m_count)
            m_count = index + 1;
    }

    void Add(const T& value) { Set(m_count, value); }

    T& GetAt(int index)
    {
        if (index < 0 || index >= m_count) {
            ReportBug("vec.h", 139);
            return Fallback();
        }
        if (m_items[index] == nullptr) {
            ReportBug("vec.h", 140);
            return Fallback();
        }
        return *m_items[index];
    }
    const T& GetAt(int index) const { return const_cast<vec*>(this)->GetAt(index); }

    // Deletes the element and moves the ones above it down by one slot.
    void Remove(int index)
    {
        if (index < 0 || index >= m_count) {
            ReportBug("vec.h", 126);
            return;
        }
        if (m_items[index] == nullptr) {
            ReportBug("vec.h", 127);
            return;
        }
        delete m_items[index];
        for (int i = index; i < m_count - 1; ++i)
            m_items[i] = m_items[i + 1];
        m_items[m_count - 1] = nullptr;
        --m_count;
    }

    // Replaces the contents with deep copies of other's slots (holes stay holes).
    void Assign(const vec& other)
    {
        if (&other == this)
            return;
        Free();
        if (other.m_count == 0)
            return;
        m_items = new (std::nothrow) T*[other.m_count]();
        if (m_items == nullptr) {
            ReportBug("vec.h", 209);
            return;
        }
        m_capacity = m_count = other.m_count;
        for (int i = 0; i < m_count; ++i) {
            if (other.m_items[i] == nullptr)
                continue;
            m_items[i] = new (std::nothrow) T(*other.m_items[i]);
            if (m_items[i] == nullptr)
                ReportBug("vec.h", 221);
        }
    }

private:
    // Grows to at least minCapacity slots, keeping spare room so that
    // appending stays cheap; the new slots are null.
    bool Grow(long long minCapacity)
    {
        long long capacity = 2LL * m_capacity > minCapacity ? 2LL * m_capacity : minCapacity;
        if (capacity > INT_MAX)
            capacity = minCapacity;
        T** items = capacity > INT_MAX ? nullptr : new (std::nothrow) T*[capacity]();
        if (items == nullptr) {
            ReportBug("vec.h", 209);
            return false;
        }
        for (int i = 0; i < m_count; ++i)
            items[i] = m_items[i];
        delete[] m_items;
        m_items = items;
        m_capacity = static_cast<int>(capacity);
        return true;
    }

    void Take(vec& other)
    {
        m_items = other.m_items;
        m_count = other.m_count;
        m_capacity = other.m_capacity;
        other.m_items = nullptr;
        other.m_count = other.m_capacity = 0;
    }

    void Free()
    {
        for (int i = 0; i < m_count; ++i)
            delete m_items[i];
        delete[] m_items;
        m_items = nullptr;
        m_capacity = m_count = 0;
    }

    // What a reported bad read yields: a fresh default element, never memory
    // outside the array.
    T& Fallback()
    {
        if (m_fallback == nullptr)
            m_fallback = new T();
        else
            *m_fallback = T();
        return *m_fallback;
    }

    int m_capacity = 0;
    T** m_items = nullptr;
    int m_count = 0;
    T* m_fallback = nullptr;
};
