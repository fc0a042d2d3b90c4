#include "gfx/SysColors.h"

#include "gfx/Brush.h"

#include <array>
#include <mutex>

namespace {

constexpr int kCount = COLOR_GRADIENTINACTIVECAPTION + 1;

constexpr std::array<COLORREF, kCount> kColours = {
    RGB(192, 192, 192),  // scroll bar
    RGB(0, 128, 128),    // desktop
    RGB(0, 0, 128),      // active caption
    RGB(128, 128, 128),  // inactive caption
    RGB(192, 192, 192),  // menu
    RGB(255, 255, 255),  // window
    RGB(0, 0, 0),        // window frame
    RGB(0, 0, 0),        // menu text
    RGB(0, 0, 0),        // window text
    RGB(255, 255, 255),  // caption text
    RGB(192, 192, 192),  // active border
    RGB(192, 192, 192),  // inactive border
    RGB(128, 128, 128),  // application workspace
    RGB(0, 0, 128),      // highlight
    RGB(255, 255, 255),  // highlight text
    RGB(192, 192, 192),  // button face
    RGB(128, 128, 128),  // button shadow
    RGB(128, 128, 128),  // grey text
    RGB(0, 0, 0),        // button text
    RGB(192, 192, 192),  // inactive caption text
    RGB(255, 255, 255),  // button highlight
    RGB(0, 0, 0),        // 3-D dark shadow
    RGB(223, 223, 223),  // 3-D light
    RGB(0, 0, 0),        // tooltip text
    RGB(255, 255, 225),  // tooltip background
    RGB(0, 0, 0),        // (unused)
    RGB(0, 0, 255),      // hot-tracked item
    RGB(16, 132, 208),   // active caption gradient
    RGB(181, 181, 181),  // inactive caption gradient
};

} // namespace

COLORREF GetSysColor(int index) { return index >= 0 && index < kCount ? kColours[std::size_t(index)] : RGB(0, 0, 0); }

HBRUSH GetSysColorBrush(int index)
{
    if (index < 0 || index >= kCount)
        return nullptr;
    static std::mutex mutex;
    static auto* brushes = new std::array<std::shared_ptr<GdiObjectData>, kCount>();
    std::lock_guard lock(mutex);
    auto& slot = (*brushes)[std::size_t(index)];
    if (!slot)
        slot = std::make_shared<BrushData>(BS_SOLID, kColours[std::size_t(index)]);
    return static_cast<HBRUSH>(slot->Handle());
}
