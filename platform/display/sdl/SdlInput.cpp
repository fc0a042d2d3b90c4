// The desktop's input, as the display thread receives it, turned into raw input for the
// windows' threads.
#include "display/sdl/SdlDisplay.h"

#include "display/sdl/SdlKeys.h"
#include "display/sdl/SdlRootPoint.h"
#include "ui/Input.h"
#include "ui/QuitRequests.h"

#include <SDL.h>

namespace {

void Post(RawInput::Kind kind, HWND window)
{
    RawInput input;
    input.kind = kind;
    input.window = window;
    PostRawInput(input);
}

// Where the pointer is on the screen: as the desktop's event gave it, else asked of the desktop;
// not worked out from the window's place, which lags behind while the window is being dragged.
POINT PointerAt(int x, int y, const RECT& window, const POINT* fromEvent)
{
    if (fromEvent)
        return *fromEvent;
    int gx = 0, gy = 0;
    SDL_GetGlobalMouseState(&gx, &gy);
    if (gx == 0 && gy == 0)
        return POINT{window.left + x, window.top + y};
    return POINT{gx, gy};
}

int ButtonOf(Uint8 button)
{
    return button == SDL_BUTTON_RIGHT ? RawInput::Right : button == SDL_BUTTON_MIDDLE ? RawInput::Middle : RawInput::Left;
}

}  // namespace

void SdlDisplay::FocusChanged(HWND hwnd, Window& window, bool gained)
{
    if (!gained) {
        m_focusLost = true;
        m_lostFrom = hwnd;
        return;
    }
    // Still ours: focus that moves between our windows leaves the program active.
    m_focusLost = false;
    // Menus never take the activation; the program's own requests come back as echoes, and
    // reports of older requests may still arrive for a while after a newer one.
    if (window.popup || hwnd == m_keyboard || (m_keyboard && SDL_GetTicks64() < m_focusSettleBy))
        return;
    // The user (or the window manager) gave the window the keyboard.
    m_keyboard = hwnd;
    Post(RawInput::Kind::Activate, hwnd);
}

void SdlDisplay::HandleEvent(const SDL_Event& e)
{
    auto windowOf = [&](Uint32 id) -> std::pair<HWND, Window*> {
        auto it = m_byId.find(id);
        if (it == m_byId.end())
            return {nullptr, nullptr};
        return {it->second, Find(it->second)};
    };
    const POINT* root = m_rootKnown ? &m_root : nullptr;
    switch (e.type) {
    case SDL_SYSWMEVENT: {
        int x = 0, y = 0;
        if (RootPointOfEvent(e, &x, &y)) {
            m_root = POINT{x, y};
            m_rootKnown = true;
        }
        break;
    }
    case SDL_WINDOWEVENT: {
        auto [hwnd, window] = windowOf(e.window.windowID);
        if (!window)
            break;
        switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            Post(RawInput::Kind::Close, hwnd);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            FocusChanged(hwnd, *window, true);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            FocusChanged(hwnd, *window, false);
            break;
        case SDL_WINDOWEVENT_MOVED: {
            RECT& r = window->reported;
            r = RECT{e.window.data1, e.window.data2, e.window.data1 + (r.right - r.left), e.window.data2 + (r.bottom - r.top)};
            window->reportWaiting = true;
            break;
        }
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            window->reported.right = window->reported.left + e.window.data1;
            window->reported.bottom = window->reported.top + e.window.data2;
            window->reportWaiting = true;
            window->dirty = true;
            // What the surface showed went with it. A size that comes back to the one the
            // program has brings no new image of its own, so the program is asked for one.
            if (window->drawn) {
                window->drawn = false;
                Post(RawInput::Kind::Lost, hwnd);
            }
            break;
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_RESTORED:
            // Only a manager changes these; where none runs, the program's own word stands.
            if (m_managed) {
                window->reportedPlacement = e.window.event == SDL_WINDOWEVENT_MAXIMIZED   ? SurfacePlacement::Maximized
                                            : e.window.event == SDL_WINDOWEVENT_MINIMIZED ? SurfacePlacement::Minimized
                                                                                          : SurfacePlacement::Normal;
                window->reportWaiting = true;
            }
            window->dirty = true;
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            window->dirty = true;
            break;
        default:
            break;
        }
        break;
    }
    case SDL_MOUSEMOTION: {
        auto [hwnd, window] = windowOf(e.motion.windowID);
        if (!window)
            break;
        RawInput input;
        input.kind = RawInput::Kind::MouseMove;
        input.pt = PointerAt(e.motion.x, e.motion.y, window->rect, root);
        PostRawInput(input);
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        auto [hwnd, window] = windowOf(e.button.windowID);
        if (!window)
            break;
        RawInput input;
        input.kind = e.type == SDL_MOUSEBUTTONDOWN ? RawInput::Kind::MouseDown : RawInput::Kind::MouseUp;
        input.button = ButtonOf(e.button.button);
        input.pt = PointerAt(e.button.x, e.button.y, window->rect, root);
        PostRawInput(input);
        break;
    }
    case SDL_MOUSEWHEEL: {
        auto [hwnd, window] = windowOf(e.wheel.windowID);
        if (!window || e.wheel.y == 0)
            break;
        int x = 0, y = 0;
        SDL_GetMouseState(&x, &y);
        RawInput input;
        input.kind = RawInput::Kind::Wheel;
        input.wheel = (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y) * WHEEL_DELTA;
        input.pt = PointerAt(x, y, window->rect, root);
        PostRawInput(input);
        break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const UINT vk = VirtualKeyFromSdl(e.key.keysym.sym);
        if (!vk)
            break;
        RawInput input;
        input.kind = e.type == SDL_KEYDOWN ? RawInput::Kind::KeyDown : RawInput::Kind::KeyUp;
        input.key = vk;
        PostRawInput(input);
        break;
    }
    case SDL_TEXTINPUT:
        for (char32_t c : TypedCharacters(e.text.text)) {
            RawInput input;
            input.kind = RawInput::Kind::Char;
            input.key = UINT(c);
            PostRawInput(input);
        }
        break;
    case SDL_QUIT:
        RequestQuit();
        break;
    default:
        break;
    }
}
