// Where images keep their pixels: large ones in mappings of their own, in huge pages where the
// system gives them, at most an eighth larger than asked; small ones on the heap.
#include "gfx/PixelMemory.h"
#include "gfx/Surface.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

namespace {

constexpr std::size_t kMB = 1024 * 1024;

TEST(PixelMemoryTest, ALargeImageTakesWholePagesAndAHugePageMoreOnlyWhereThatAddsLittle)
{
    struct Case {
        std::size_t bytes, mapped;
    };
    const Case cases[] = {
        {kMB, kMB},                                        // half a huge page: its own pages
        {1890000, 2 * kMB},                                // a 900 x 700 window: one huge page
        {2 * kMB, 2 * kMB},                                // exactly one
        {2 * kMB + 1, 2 * kMB + 4096},                     // a byte more: one more small page
        {1280 * 1024 * 3, 4 * kMB},                        // a full screen of 1280 x 1024: two
        {3 * kMB, 3 * kMB},                                // a huge page and a half: no third
        {std::size_t(7.9 * double(kMB)) / 4096 * 4096, 8 * kMB},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(PixelMemory::MappedLength(c.bytes), c.mapped);
        EXPECT_LE(PixelMemory::MappedLength(c.bytes) - c.bytes, c.bytes / 8 + 4096);
    }
}

TEST(PixelMemoryTest, BlocksOfEverySizeCanBeWrittenWholeAndFreed)
{
    for (std::size_t bytes : {std::size_t(0), std::size_t(1), std::size_t(4096), PixelMemory::kMappedFrom - 1,
                              PixelMemory::kMappedFrom, std::size_t(1890000), 2 * kMB + 1, std::size_t(5 * kMB)}) {
        SCOPED_TRACE(bytes);
        auto* block = static_cast<unsigned char*>(PixelMemory::Allocate(bytes));
        ASSERT_NE(block, nullptr);
        if (bytes >= PixelMemory::kMappedFrom) {
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % (2 * kMB), 0u) << "starts on a huge page's boundary";
            EXPECT_EQ(block[0], 0);
            EXPECT_EQ(block[bytes - 1], 0);
        }
        for (std::size_t i = 0; i < bytes; i += 4096)
            block[i] = 0xAB;
        if (bytes > 0)
            block[bytes - 1] = 0xCD;
        PixelMemory::Free(block, bytes);
    }
}

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// Under the address sanitizer, a write past a large image into its mapping's rounding is caught as
// one past a heap block is.
TEST(PixelMemoryDeathTest, AWritePastALargeImageIsCaughtByTheSanitizer)
{
    const std::size_t bytes = 1890000;
    auto* block = static_cast<volatile unsigned char*>(PixelMemory::Allocate(bytes));
    block[bytes - 1] = 1;
    EXPECT_DEATH(block[bytes] = 1, "use-after-poison");
    PixelMemory::Free(const_cast<unsigned char*>(block), bytes);
}
#endif
#endif

// The process's address space, in bytes.
std::size_t AddressSpace()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmSize:", 0) == 0)
            return std::stoul(line.substr(7)) * 1024;
    return 0;
}

// A large block takes no more of the address space than its mapping (what was mapped only to
// align it is given back at once), and all of that goes back to the system when it is freed.
TEST(PixelMemoryTest, ALargeBlockTakesItsMappingAloneAndGivesItBackWhole)
{
    for (std::size_t bytes : {PixelMemory::kMappedFrom, std::size_t(1890000), 2 * kMB + 1, std::size_t(5 * kMB)}) {
        SCOPED_TRACE(bytes);
        const std::size_t before = AddressSpace();
        auto* block = static_cast<unsigned char*>(PixelMemory::Allocate(bytes));
        const std::size_t taken = AddressSpace() - before;
        for (std::size_t i = 0; i < bytes; i += 4096)
            block[i] = 1;
        PixelMemory::Free(block, bytes);
        EXPECT_EQ(taken, PixelMemory::MappedLength(bytes));
        EXPECT_EQ(AddressSpace(), before);
    }
}

// The huge pages of this process's mapping that holds `address`, in kB; -1 when the system does
// not tell.
long HugeKBOfMappingAt(const void* address)
{
    std::ifstream maps("/proc/self/smaps");
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    bool inside = false;
    for (std::string line; std::getline(maps, line);) {
        std::uintptr_t from = 0, to = 0;
        char dash = 0;
        std::istringstream range(line);
        if (range >> std::hex >> from >> dash >> to && dash == '-') {
            inside = from <= at && at < to;
            continue;
        }
        if (inside && line.rfind("AnonHugePages:", 0) == 0)
            return std::stol(line.substr(14));
    }
    return -1;
}

// How often the system gave small pages where a huge one was asked for; -1 when it does not tell.
long ThpFallbacks()
{
    std::ifstream stats("/proc/vmstat");
    for (std::string line; std::getline(stats, line);)
        if (line.rfind("thp_fault_fallback ", 0) == 0)
            return std::stol(line.substr(19));
    return -1;
}

bool HugePagesOnRequest()
{
    std::ifstream setting("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string text;
    std::getline(setting, text);
    return text.find("[always]") != std::string::npos || text.find("[madvise]") != std::string::npos;
}

// A window-sized image lies in huge pages once drawn, where the system gives them on request.
TEST(PixelMemoryTest, AWindowSizedImageIsHeldInHugePages)
{
    if (!HugePagesOnRequest())
        GTEST_SKIP() << "this system gives no huge pages on request";
    const long fallbacks = ThpFallbacks();
    Surface image(900, 700, RGB(10, 20, 30));
    EXPECT_EQ(image.GetPixel(899, 699), RGB(10, 20, 30));
    if (HugeKBOfMappingAt(image.Data()) == 0 && ThpFallbacks() > fallbacks)
        GTEST_SKIP() << "the system had no free huge page to give";
    EXPECT_GE(HugeKBOfMappingAt(image.Data()), 2048);
}

}  // namespace
