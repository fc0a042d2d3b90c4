// What the sdl display asks of the desktop besides windows: the pointer's picture, the
// clipboard, message boxes and opening documents.
#include "display/sdl/SdlDisplay.h"

#include "display/sdl/SdlKeys.h"
#include "gfx/Icon.h"
#include "ui/MessageBox.h"

#include <SDL.h>

#include <sys/wait.h>
#include <unistd.h>

#include <vector>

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
    RunAndWait([&] { ok = SDL_SetClipboardText(Utf8FromCp1252(text).c_str()) == 0; });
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
            text = Cp1252FromUtf8(utf8);
            SDL_free(utf8);
        }
    });
    return text;
}

std::optional<int> SdlDisplay::AnswerMessageBox(HWND, const char* text, const char* caption, UINT type)
{
    // Until boxes are drawn as windows of their own, the desktop's box asks the question.
    static const struct {
        UINT type;
        std::vector<std::pair<int, const char*>> buttons;
    } kinds[] = {
        {MB_OK, {{IDOK, "OK"}}},
        {MB_OKCANCEL, {{IDOK, "OK"}, {IDCANCEL, "Cancel"}}},
        {MB_ABORTRETRYIGNORE, {{IDABORT, "Abort"}, {IDRETRY, "Retry"}, {IDIGNORE, "Ignore"}}},
        {MB_YESNOCANCEL, {{IDYES, "Yes"}, {IDNO, "No"}, {IDCANCEL, "Cancel"}}},
        {MB_YESNO, {{IDYES, "Yes"}, {IDNO, "No"}}},
        {MB_RETRYCANCEL, {{IDRETRY, "Retry"}, {IDCANCEL, "Cancel"}}},
    };
    const auto* kind = &kinds[0];
    for (const auto& k : kinds) {
        if (k.type == (type & MB_TYPEMASK))
            kind = &k;
    }
    const int defaultIndex = int((type & MB_DEFMASK) >> 8);
    const int escape = MessageBoxEscapeAnswer(type);
    std::vector<SDL_MessageBoxButtonData> buttons;
    for (size_t i = 0; i < kind->buttons.size(); ++i) {
        Uint32 flags = 0;
        if (int(i) == defaultIndex)
            flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
        if (kind->buttons[i].first == escape)
            flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
        buttons.push_back(SDL_MessageBoxButtonData{flags, kind->buttons[i].first, kind->buttons[i].second});
    }
    const UINT icon = type & MB_ICONMASK;
    const Uint32 flags = icon == MB_ICONHAND ? SDL_MESSAGEBOX_ERROR : icon == MB_ICONEXCLAMATION ? SDL_MESSAGEBOX_WARNING : SDL_MESSAGEBOX_INFORMATION;
    const std::string title = Utf8FromCp1252(caption ? caption : "");
    const std::string message = Utf8FromCp1252(text ? text : "");
    const SDL_MessageBoxData box{flags, nullptr, title.c_str(), message.c_str(), int(buttons.size()), buttons.data(), nullptr};
    int chosen = escape;
    if (SDL_ShowMessageBox(&box, &chosen) != 0 || chosen < 0)
        chosen = escape;
    return chosen;
}

void SdlDisplay::OpenDocument(const char* path)
{
    if (!path || !*path)
        return;
    // Started twice removed, so that the viewer outlives nothing of ours and leaves no zombie.
    const pid_t child = fork();
    if (child == 0) {
        setsid();
        if (fork() == 0) {
            execlp("xdg-open", "xdg-open", path, static_cast<char*>(nullptr));
            _exit(127);
        }
        _exit(0);
    }
    if (child > 0)
        waitpid(child, nullptr, 0);
}
