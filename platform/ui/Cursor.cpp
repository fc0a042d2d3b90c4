/*
 * Keeps the current pointer picture in one atomic handle and passes changes to the display.
 * Cursors and icons come from the standard set first when the module is null and the name is an
 * id, then from resources through a shared cache.
 */
#include "ui/Cursor.h"

#include "base/Resource.h"
#include "display/Display.h"
#include "ui/IconFile.h"
#include "ui/InputInternal.h"

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <tuple>

namespace {

std::atomic<HCURSOR> g_cursor{nullptr};

// Resources do not change, so each is decoded once and shared, as loaded icons are.
HICON LoadFromResource(HINSTANCE module, LPCTSTR name, bool cursor)
{
    if (!name)
        return nullptr;
    static std::mutex mutex;
    // The map is never destroyed, so handles stay valid while other static objects are torn down
    // at exit.
    static auto& loaded = *new std::map<std::tuple<HINSTANCE, std::string, bool>, HICON>;
    // An id is a small number in a pointer, not readable text, so id 128 becomes the key "#128".
    const std::string key = IS_INTRESOURCE(name) ? "#" + std::to_string(reinterpret_cast<uintptr_t>(name)) : std::string(name);
    std::lock_guard lock(mutex);
    auto it = loaded.find({module, key, cursor});
    if (it != loaded.end())
        return it->second;
    HRSRC found = FindResource(module, name, cursor ? RT_CURSOR : RT_ICON);
    if (!found)
        return nullptr;
    const void* data = LockResource(LoadResource(module, found));
    HICON icon = DecodeIconFile(static_cast<const BYTE*>(data), SizeofResource(module, found), cursor);
    // Failures are not stored, so a later call tries them again.
    if (icon)
        loaded.emplace(std::make_tuple(module, key, cursor), icon);
    return icon;
}

}  // namespace

HCURSOR SetCursor(HCURSOR cursor)
{
    HCURSOR old = g_cursor.exchange(cursor);
    // Setting the same cursor again, as repeated WM_SETCURSOR handling does, costs no display
    // call.
    if (old != cursor)
        GetDisplay().SetCursor(cursor);
    return old;
}

HCURSOR GetCursor()
{
    return g_cursor.load();
}

BOOL GetCursorPos(LPPOINT point)
{
    if (!point)
        return FALSE;
    *point = LastMousePoint();
    return TRUE;
}

UINT GetDoubleClickTime()
{
    return 500;
}

HCURSOR LoadCursor(HINSTANCE module, LPCTSTR name)
{
    if (!module && IS_INTRESOURCE(name)) {
        if (HCURSOR standard = LoadStandardCursor(name))
            return standard;
    }
    return LoadFromResource(module, name, true);
}

HICON LoadIcon(HINSTANCE module, LPCTSTR name)
{
    if (!module && IS_INTRESOURCE(name)) {
        if (HICON standard = LoadStandardIcon(name))
            return standard;
    }
    return LoadFromResource(module, name, false);
}

HICON ApplicationIcon()
{
    if (HICON own = LoadIcon(nullptr, MAKEINTRESOURCE(IDR_MAINFRAME)))
        return own;
    return LoadStandardIcon(IDI_APPLICATION);
}
