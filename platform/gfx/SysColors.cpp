/*
 * Looks up system colours and makes one solid brush per index on first request, under a lock; the
 * array keeps each brush alive, so callers share the handle.
 */
#include "gfx/SysColors.h"

#include "gfx/Brush.h"

#include <array>
#include <memory>
#include <mutex>

COLORREF GetSysColor(int index) { return SysColour(index); }

HBRUSH GetSysColorBrush(int index)
{
    if (index < 0 || index >= kSysColourCount)
        return nullptr;
    static std::mutex mutex;
    static auto* brushes = new std::array<std::shared_ptr<GdiObjectData>, kSysColourCount>();
    std::lock_guard lock(mutex);
    auto& slot = (*brushes)[std::size_t(index)];
    if (!slot)
        slot = std::make_shared<BrushData>(BS_SOLID, SysColour(index));
    return static_cast<HBRUSH>(slot->Handle());
}
