/*
 * Offers the clipboard calls over one state shared by all threads: a lock, the id of the thread
 * that has it open and the block last given or taken. The text itself is kept by the display, so
 * reading makes a fresh block and writing copies the caller's text out. Changing or fetching data
 * needs OpenClipboard first, on the same thread.
 */
#include "ui/Clipboard.h"

#include "base/Thread.h"
#include "display/Display.h"

#include <cstring>
#include <mutex>
#include <string>

namespace {

struct State {
    std::mutex mutex;
    DWORD openBy = 0;
    HGLOBAL held = nullptr;  // the last block given or taken; the clipboard's to free
};

State& Clip()
{
    // Allocated once and not freed, so it still exists for code that runs during shutdown.
    static auto* state = new State;
    return *state;
}

bool IsText(UINT format)
{
    return format == CF_TEXT || format == CF_OEMTEXT;
}

// Requires the lock.
bool OpenHere(const State& s)
{
    return s.openBy != 0 && s.openBy == GetCurrentThreadId();
}

// Frees the block held before, unless the same block is given again, which would leave a freed
// handle in use.
void Hold(State& s, HGLOBAL block)
{
    if (s.held && s.held != block)
        GlobalFree(s.held);
    s.held = block;
}

}  // namespace

BOOL OpenClipboard(HWND)
{
    State& s = Clip();
    std::lock_guard lock(s.mutex);
    // Opening again on the same thread succeeds, but opens aren't counted: one close ends them
    // all.
    if (s.openBy && s.openBy != GetCurrentThreadId())
        return FALSE;
    s.openBy = GetCurrentThreadId();
    return TRUE;
}

BOOL CloseClipboard()
{
    State& s = Clip();
    std::lock_guard lock(s.mutex);
    if (!OpenHere(s))
        return FALSE;
    s.openBy = 0;
    return TRUE;
}

BOOL EmptyClipboard()
{
    State& s = Clip();
    std::lock_guard lock(s.mutex);
    if (!OpenHere(s))
        return FALSE;
    Hold(s, nullptr);
    return GetDisplay().SetClipboardText(std::string()) ? TRUE : FALSE;
}

HANDLE SetClipboardData(UINT format, HANDLE data)
{
    State& s = Clip();
    std::lock_guard lock(s.mutex);
    const char* text = static_cast<const char*>(GlobalLock(data));
    if (!OpenHere(s) || !IsText(format) || !text)
        return nullptr;
    // The text ends at its zero or at the end of the block, whichever comes first.
    const std::size_t size = GlobalSize(data);
    const std::string copy(text, strnlen(text, size));
    GlobalUnlock(data);
    if (!GetDisplay().SetClipboardText(copy))
        return nullptr;
    // The block changes hands after the display has accepted the text; until then a failure leaves
    // it with the caller.
    Hold(s, data);
    return data;
}

HANDLE GetClipboardData(UINT format)
{
    State& s = Clip();
    std::lock_guard lock(s.mutex);
    if (!OpenHere(s) || !IsText(format))
        return nullptr;
    const std::optional<std::string> text = GetDisplay().GetClipboardText();
    // Empty text counts as no text, which is how EmptyClipboard's empty string reads back.
    if (!text || text->empty())
        return nullptr;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text->size() + 1);
    if (!block)
        return nullptr;
    std::memcpy(GlobalLock(block), text->c_str(), text->size() + 1);
    GlobalUnlock(block);
    Hold(s, block);
    return block;
}

BOOL IsClipboardFormatAvailable(UINT format)
{
    if (!IsText(format))
        return FALSE;
    const std::optional<std::string> text = GetDisplay().GetClipboardText();
    return text && !text->empty();
}
