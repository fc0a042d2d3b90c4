#include "gfx/PixelMemory.h"

#include <sys/mman.h>

#include <cstdint>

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
    const std::size_t length = MappedLength(bytes);
    if (length > SIZE_MAX - kHugePage)
        throw std::bad_alloc();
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
    munmap(block, MappedLength(bytes));
}

}  // namespace PixelMemory
