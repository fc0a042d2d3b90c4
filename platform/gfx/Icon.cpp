#include "gfx/Icon.h"

#include <map>
#include <mutex>
#include <set>

namespace {

struct Icons {
    std::mutex mutex;
    std::map<const void*, std::shared_ptr<const IconData>> live;
    std::set<const void*> permanent;
};

Icons& Registry()
{
    static auto* icons = new Icons;  // standard icons stay to the end of the process
    return *icons;
}

HICON Create(IconImage image, POINT hotSpot, bool cursor, bool permanent)
{
    const std::size_t pixels = std::size_t(image.colour.Width()) * std::size_t(image.colour.Height());
    if (pixels == 0 || image.mask.size() != pixels)
        return nullptr;
    auto data = std::make_shared<IconData>();
    data->image = std::move(image);
    data->hotSpot = hotSpot;
    data->cursor = cursor;
    Icons& icons = Registry();
    std::lock_guard lock(icons.mutex);
    const void* handle = data.get();
    icons.live.emplace(handle, std::move(data));
    if (permanent)
        icons.permanent.insert(handle);
    return static_cast<HICON>(const_cast<void*>(handle));
}

} // namespace

HICON CreateIconFromImage(IconImage image, POINT hotSpot, bool cursor)
{
    return Create(std::move(image), hotSpot, cursor, false);
}

HICON CreatePermanentIcon(IconImage image, POINT hotSpot, bool cursor)
{
    return Create(std::move(image), hotSpot, cursor, true);
}

BOOL DestroyIcon(HICON icon)
{
    Icons& icons = Registry();
    std::lock_guard lock(icons.mutex);
    if (icons.permanent.count(icon))
        return TRUE;
    return icons.live.erase(icon) ? TRUE : FALSE;
}

std::shared_ptr<const IconData> GetIconData(HICON icon)
{
    Icons& icons = Registry();
    std::lock_guard lock(icons.mutex);
    auto it = icons.live.find(icon);
    return it == icons.live.end() ? nullptr : it->second;
}
