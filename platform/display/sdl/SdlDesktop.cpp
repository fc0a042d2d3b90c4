// What the sdl display asks of the desktop besides windows: the pointer's picture, the
// clipboard and opening documents.
#include "display/sdl/SdlDisplay.h"

#include "base/DesktopOpener.h"
#include "gfx/Cp1252Unicode.h"
#include "gfx/Icon.h"

#include <SDL.h>

namespace {

SDL_Cursor* MakeCursor(HICON__* cursor)
{
    std::shared_ptr<const IconData> data = GetIconData(cursor);
    if (!data || data->image.colour.IsEmpty())
        return nullptr;
    const Surface& colour = data->image.colour;
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, colour.Width(), colour.Height(), 32, SDL_PIXELFORMAT_RGBA32);
    if (!picture)
        return nullptr;
    for (int y = 0; y < colour.Height(); ++y) {
        auto* row = static_cast<BYTE*>(picture->pixels) + std::size_t(y) * picture->pitch;
        for (int x = 0; x < colour.Width(); ++x) {
            const COLORREF c = colour.GetPixel(x, y);
            BYTE* p = row + std::size_t(x) * 4;
            p[0] = GetRValue(c);
            p[1] = GetGValue(c);
            p[2] = GetBValue(c);
            p[3] = data->image.mask[std::size_t(y) * colour.Width() + x];
        }
    }
    SDL_Cursor* made = SDL_CreateColorCursor(picture, data->hotSpot.x, data->hotSpot.y);
    SDL_FreeSurface(picture);
    return made;
}

}  // namespace

void SdlDisplay::SetCursor(HICON__* cursor)
{
    Run([this, cursor] {
        if (!cursor) {
            SDL_ShowCursor(SDL_DISABLE);
            return;
        }
        SDL_Cursor*& made = m_cursors[cursor];
        if (!made)
            made = MakeCursor(cursor);
        if (made) {
            SDL_SetCursor(made);
            SDL_ShowCursor(SDL_ENABLE);
        }
    });
}

bool SdlDisplay::SetClipboardText(const std::string& text)
{
    bool ok = false;
    RunAndWait([&] { ok = SDL_SetClipboardText(DesktopUtf8(text).c_str()) == 0; });
    return ok;
}

std::optional<std::string> SdlDisplay::GetClipboardText()
{
    std::optional<std::string> text;
    RunAndWait([&] {
        if (!SDL_HasClipboardText())
            return;
        char* utf8 = SDL_GetClipboardText();
        if (utf8) {
            text = std::string(utf8);
            SDL_free(utf8);
        }
    });
    return text;
}

std::optional<int> SdlDisplay::AnswerMessageBox(HWND, const char*, const char*, UINT)
{
    // Boxes are windows of our own on this display: the caller runs them.
    return std::nullopt;
}

int SdlDisplay::OpenDocument(const char* target)
{
    // Long enough for an opener that hands over and leaves to give its verdict; short enough
    // that the window does not seem to hang while one that waits for its viewer runs on.
    constexpr DWORD OpenerWait = 1000;
    return RunDesktopOpener(target, OpenerWait);
}
