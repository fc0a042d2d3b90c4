/*
 * Stores icons and cursors in a mutex-guarded registry keyed by the address of their data, which
 * doubles as the handle. Creation checks the pictures before registering them, and later calls
 * search for the handle without dereferencing it. Permanent handles are also listed separately so
 * that destruction passes over them.
 */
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

bool Sound(const IconImage& image)
{
    // Widened before multiplying to avoid int overflow. A 16 x 16 picture needs exactly 256 mask
    // bytes, and an empty picture fails.
    const std::size_t pixels = std::size_t(image.colour.Width()) * std::size_t(image.colour.Height());
    return pixels != 0 && image.mask.size() == pixels;
}

HICON Create(IconImage image, IconImage small, POINT hotSpot, bool cursor, bool permanent)
{
    if (!Sound(image) || (!small.colour.IsEmpty() && !Sound(small)))
        return nullptr;
    auto data = std::make_shared<IconData>();
    data->image = std::move(image);
    data->small = std::move(small);
    data->hotSpot = hotSpot;
    data->cursor = cursor;
    Icons& icons = Registry();
    std::lock_guard lock(icons.mutex);
    // Taken before the move below, which leaves data null.
    const void* handle = data.get();
    icons.live.emplace(handle, std::move(data));
    if (permanent)
        icons.permanent.insert(handle);
    return static_cast<HICON>(const_cast<void*>(handle));
}

} // namespace

const IconImage& IconData::For(int width, int height) const
{
    // Any other size gets the main picture, whatever its own dimensions.
    return !small.colour.IsEmpty() && small.colour.Width() == width && small.colour.Height() == height ? small : image;
}

HICON CreateIconFromImage(IconImage image, POINT hotSpot, bool cursor)
{
    return Create(std::move(image), IconImage{}, hotSpot, cursor, false);
}

HICON CreateIconFromImages(IconImage image, IconImage small, POINT hotSpot, bool cursor)
{
    return Create(std::move(image), std::move(small), hotSpot, cursor, false);
}

HICON CreatePermanentIcon(IconImage image, POINT hotSpot, bool cursor)
{
    return Create(std::move(image), IconImage{}, hotSpot, cursor, true);
}

BOOL DestroyIcon(HICON icon)
{
    Icons& icons = Registry();
    std::lock_guard lock(icons.mutex);
    if (icons.permanent.count(icon))
        return TRUE;
    // Drops only the registry's share, so pictures already obtained through GetIconData stay
    // valid.
    return icons.live.erase(icon) ? TRUE : FALSE;
}

std::shared_ptr<const IconData> GetIconData(HICON icon)
{
    Icons& icons = Registry();
    std::lock_guard lock(icons.mutex);
    auto it = icons.live.find(icon);
    return it == icons.live.end() ? nullptr : it->second;
}
