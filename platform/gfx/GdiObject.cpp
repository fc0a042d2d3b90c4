/*
 * Keeps a registry of live drawing objects and the wrapper operations that share them.
 * Constructors and destructors of GdiObjectData maintain the registry, and Lookup consults it
 * before following a handle. Wrappers change what they hold through SetData, which keeps the raw
 * handle in step with the shared pointer.
 */
#include "gfx/GdiObject.h"

#include <mutex>
#include <unordered_set>

namespace {

// Every live object, so that a stale or made-up handle is recognised instead of followed.
struct LiveObjects {
    std::mutex mutex;
    std::unordered_set<const GdiObjectData*> objects;
};

LiveObjects& Live()
{
    static LiveObjects* live = new LiveObjects;  // outlives every static object that holds GDI data
    return *live;
}

} // namespace

GdiObjectData::GdiObjectData(GdiKind kind) : kind(kind)
{
    LiveObjects& live = Live();
    std::lock_guard lock(live.mutex);
    live.objects.insert(this);
}

GdiObjectData::~GdiObjectData()
{
    LiveObjects& live = Live();
    std::lock_guard lock(live.mutex);
    live.objects.erase(this);
}

int GdiObjectData::Describe(int, LPVOID) const { return 0; }

std::shared_ptr<GdiObjectData> GdiObjectData::Lookup(HGDIOBJ handle)
{
    if (!handle)
        return nullptr;
    LiveObjects& live = Live();
    // Held until the weak pointer is locked: a dying object must take this mutex to unregister, so
    // its memory cannot go away in between.
    std::lock_guard lock(live.mutex);
    auto* data = static_cast<GdiObjectData*>(handle);
    if (!live.objects.count(data))
        return nullptr;
    // An object whose last owner is letting go right now is no longer live.
    return data->weak_from_this().lock();
}

BOOL CGdiObject::DeleteObject()
{
    if (!m_data)
        return FALSE;
    SetData(nullptr);
    return TRUE;
}

BOOL CGdiObject::Attach(HGDIOBJ handle)
{
    auto data = GdiObjectData::Lookup(handle);
    if (!data)
        return FALSE;
    SetData(std::move(data));
    return TRUE;
}

HGDIOBJ CGdiObject::Detach()
{
    // Read first, because SetData clears it.
    HGDIOBJ handle = m_hObject;
    SetData(nullptr);
    return handle;
}

BOOL CGdiObject::CreateStockObject(int index)
{
    auto data = GetStockData(index);
    if (!data)
        return FALSE;
    SetData(std::move(data));
    return TRUE;
}

void CGdiObject::SetData(std::shared_ptr<GdiObjectData> data)
{
    // Dropping the last reference runs the old object's destructor here, which takes the registry
    // mutex, so SetData must not be called with that mutex held.
    m_data = std::move(data);
    m_hObject = m_data ? m_data->Handle() : nullptr;
}

HGDIOBJ GetStockObject(int index)
{
    auto data = GetStockData(index);
    return data ? data->Handle() : nullptr;
}

int GetObject(HGDIOBJ handle, int size, LPVOID buffer)
{
    auto data = GdiObjectData::Lookup(handle);
    // The shared pointer keeps the object alive while it describes itself.
    return data ? data->Describe(size, buffer) : 0;
}
