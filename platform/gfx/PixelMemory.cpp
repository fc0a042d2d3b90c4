#include "gfx/PixelMemory.h"

#include <sys/mman.h>

#include <cstdint>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PIXEL_MEMORY_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define PIXEL_MEMORY_SANITIZED 1
#endif
#ifdef PIXEL_MEMORY_SANITIZED
#include <sanitizer/asan_interface.h>
#endif

namespace {

constexpr std::size_t kPage = 4096;
constexpr std::size_t kHugePage = 2 * 1024 * 1024;

std::size_t RoundUp(std::size_t n, std::size_t unit)
{
    return (n + unit - 1) / unit * unit;
}

}  // namespace

namespace PixelMemory {

std::size_t MappedLength(std::size_t bytes)
{
    const std::size_t pages = RoundUp(bytes, kPage);
    const std::size_t huge = RoundUp(pages, kHugePage);
    return huge - pages <= pages / 8 ? huge : pages;
}

void* Allocate(std::size_t bytes)
{
    if (bytes < kMappedFrom)
        return ::operator new(bytes == 0 ? 1 : bytes);
    // No size near the address space's can be mapped, and rounding it up would wrap.
    if (bytes > SIZE_MAX / 2)
        throw std::bad_alloc();
    const std::size_t length = MappedLength(bytes);
    // Mapped a huge page larger, then cut to start on a huge page's boundary, so that every whole
    // huge page of the block can be one.
    const std::size_t span = length + kHugePage;
    void* mapped = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = RoundUp(start, kHugePage);
    if (aligned > start)
        munmap(mapped, aligned - start);
    if (const std::size_t after = start + span - (aligned + length); after > 0)
        munmap(reinterpret_cast<void*>(aligned + length), after);
    void* block = reinterpret_cast<void*>(aligned);
    // Where the system does not give huge pages on request, the block is ordinary memory.
    if (length >= kHugePage)
        madvise(block, length, MADV_HUGEPAGE);
#ifdef PIXEL_MEMORY_SANITIZED
    // The sanitizer sees no allocation in a mapping: writes past the image into the rounding
    // are reported as they would be on the heap.
    ASAN_POISON_MEMORY_REGION(static_cast<char*>(block) + bytes, length - bytes);
#endif
    return block;
}

void Free(void* block, std::size_t bytes) noexcept
{
    if (!block)
        return;
    if (bytes < kMappedFrom) {
        ::operator delete(block);
        return;
    }
    const std::size_t length = MappedLength(bytes);
#ifdef PIXEL_MEMORY_SANITIZED
    // What is mapped at these addresses next is not the sanitizer's to forbid.
    ASAN_UNPOISON_MEMORY_REGION(block, length);
#endif
    munmap(block, length);
}

}  // namespace PixelMemory
