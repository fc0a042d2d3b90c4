// PixelMemory: where images keep their pixels. A large image is a mapping of its own, in huge
// pages where it fills them: memory a process touches for the first time costs a fault a page,
// and on some machines (virtual ones) each fault costs as much as drawing the page; a window-sized
// image in 4 KB pages takes hundreds of them, in 2 MB pages one or two. A large image goes back
// to the system as soon as it is freed. Small ones come from the heap.
#pragma once

#include <cstddef>
#include <new>
#include <utility>

namespace PixelMemory {

// Images of at least this many bytes have a mapping of their own.
constexpr std::size_t kMappedFrom = 1024 * 1024;

// The bytes a mapping for an image of `bytes` takes: whole pages, and whole huge pages where
// that adds at most an eighth. Only for `bytes` >= kMappedFrom.
std::size_t MappedLength(std::size_t bytes);

// Memory for `bytes` bytes; throws std::bad_alloc. Large blocks come zeroed.
void* Allocate(std::size_t bytes);
// Frees what Allocate gave for the same `bytes`.
void Free(void* block, std::size_t bytes) noexcept;

}  // namespace PixelMemory

// For std::vector: memory from PixelMemory, elements left as they come (an image is filled
// after it is made, so zeroing it first would only touch it twice).
template <typename T>
class PixelAllocator {
public:
    using value_type = T;

    PixelAllocator() = default;
    template <typename U>
    PixelAllocator(const PixelAllocator<U>&) noexcept {}

    T* allocate(std::size_t n)
    {
        if (n > std::size_t(-1) / sizeof(T))
            throw std::bad_array_new_length();
        return static_cast<T*>(PixelMemory::Allocate(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept { PixelMemory::Free(p, n * sizeof(T)); }

    template <typename U>
    void construct(U* p) noexcept
    {
        ::new (static_cast<void*>(p)) U;
    }
    template <typename U, typename... Args>
    void construct(U* p, Args&&... args)
    {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }

    template <typename U>
    bool operator==(const PixelAllocator<U>&) const noexcept
    {
        return true;
    }
};
