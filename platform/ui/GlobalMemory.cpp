/*
 * Keeps each block in one mutex-guarded map, keyed by its address, which owns the bytes until
 * GlobalFree erases the entry. Locking only looks the handle up: there is no lock count, so
 * freeing works at any time and ends every pointer GlobalLock gave out.
 */
#include "ui/GlobalMemory.h"

#include <map>
#include <memory>
#include <mutex>
#include <new>

namespace {

struct Blocks {
    std::mutex mutex;
    std::map<void*, std::pair<std::unique_ptr<char[]>, std::size_t>> live;
};

Blocks& All()
{
    // Never destroyed, so calls made during program exit still work.
    static auto* blocks = new Blocks;
    return *blocks;
}

}  // namespace

HGLOBAL GlobalAlloc(UINT, std::size_t bytes)
{
    // A request for 0 bytes gets a real address, yet GlobalSize reports 0.
    const std::size_t size = bytes ? bytes : 1;
    std::unique_ptr<char[]> data(new (std::nothrow) char[size]());
    if (!data)
        return nullptr;
    // Taken before data is moved into the map.
    void* handle = data.get();
    Blocks& blocks = All();
    std::lock_guard lock(blocks.mutex);
    blocks.live.emplace(handle, std::make_pair(std::move(data), bytes));
    return static_cast<HGLOBAL>(handle);
}

LPVOID GlobalLock(HGLOBAL block)
{
    Blocks& blocks = All();
    std::lock_guard lock(blocks.mutex);
    return blocks.live.count(block) ? block : nullptr;
}

BOOL GlobalUnlock(HGLOBAL block)
{
    Blocks& blocks = All();
    std::lock_guard lock(blocks.mutex);
    return blocks.live.count(block) ? TRUE : FALSE;
}

HGLOBAL GlobalFree(HGLOBAL block)
{
    Blocks& blocks = All();
    std::lock_guard lock(blocks.mutex);
    return blocks.live.erase(block) ? nullptr : block;
}

std::size_t GlobalSize(HGLOBAL block)
{
    Blocks& blocks = All();
    std::lock_guard lock(blocks.mutex);
    auto it = blocks.live.find(block);
    return it == blocks.live.end() ? 0 : it->second.second;
}
