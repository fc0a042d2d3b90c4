/*
 * Turns key presses into WM_COMMAND by looking them up in accelerator tables kept as module
 * resources. Loading wraps the resource bytes in a handle without copying them, one handle per
 * data address; translating scans that handle's entries and takes the first match.
 */
#include "ui/Accelerator.h"

#include "ui/Keyboard.h"
#include "ui/MessageLoop.h"
#include "ui/WindowApi.h"

#include <map>
#include <memory>
#include <mutex>
#include <span>

struct HACCEL__ {
    std::span<const ACCEL> entries;
};

namespace {

struct Loaded {
    std::mutex lock;
    std::map<const void*, std::unique_ptr<HACCEL__>> tables;
};

Loaded& Tables()
{
    // Never destroyed: handles stay valid until the process ends.
    static Loaded* loaded = new Loaded;
    return *loaded;
}

bool Held(int vk)
{
    // A key that is down has the sign bit set.
    return GetKeyState(vk) < 0;
}

}  // namespace

HACCEL LoadAccelerators(HMODULE module, LPCTSTR name)
{
    HRSRC found = FindResource(module, name, RT_ACCELERATOR);
    if (!found)
        return nullptr;
    const void* data = LockResource(LoadResource(module, found));
    const DWORD size = SizeofResource(module, found);
    if (!data || size % sizeof(ACCEL) != 0)
        return nullptr;
    Loaded& loaded = Tables();
    std::lock_guard<std::mutex> guard(loaded.lock);
    // An empty slot means a first load; loading the same data again returns the earlier handle.
    std::unique_ptr<HACCEL__>& table = loaded.tables[data];
    if (!table)
        table = std::make_unique<HACCEL__>(HACCEL__{{static_cast<const ACCEL*>(data), size / sizeof(ACCEL)}});
    return table.get();
}

int TranslateAccelerator(HWND window, HACCEL table, MSG* msg)
{
    if (!table || !msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN) || !IsWindow(window))
        return 0;
    // The modifiers must match exactly: with Ctrl and Shift held this is 0x0C, so an entry of
    // FVIRTKEY | FCONTROL, masked to 0x08, is passed over.
    const BYTE held = BYTE((Held(VK_SHIFT) ? FSHIFT : 0) | (Held(VK_CONTROL) ? FCONTROL : 0) | (Held(VK_MENU) ? FALT : 0));
    for (const ACCEL& entry : table->entries) {
        if (!(entry.fVirt & FVIRTKEY) || entry.key != msg->wParam || (entry.fVirt & (FSHIFT | FCONTROL | FALT)) != held)
            continue;
        SendMessage(window, WM_COMMAND, MAKEWPARAM(entry.cmd, 1), 0);
        return 1;
    }
    return 0;
}
