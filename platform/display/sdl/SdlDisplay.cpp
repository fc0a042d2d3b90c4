#include "display/sdl/SdlDisplay.h"

#include "gfx/Cp1252Unicode.h"
#include "ui/Input.h"

#include <SDL.h>

#include <cstring>
#include <future>

SdlDisplay* SdlDisplay::Start(std::string* error)
{
    auto* display = new SdlDisplay;
    std::mutex mutex;
    std::condition_variable started;
    bool ready = false;
    std::string failure;
    display->m_thread = std::thread([&] { display->Main(&failure, &ready, &started, &mutex); });
    std::unique_lock lock(mutex);
    started.wait(lock, [&] { return ready; });
    if (!failure.empty()) {
        lock.unlock();
        display->m_thread.join();
        delete display;
        if (error)
            *error = failure;
        return nullptr;
    }
    return display;
}

SdlDisplay::~SdlDisplay()
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    Wake();
    if (m_thread.joinable())
        m_thread.join();
}

void SdlDisplay::Wake()
{
    SDL_Event event{};
    event.type = m_wakeEvent;
    SDL_PushEvent(&event);
}

void SdlDisplay::Run(std::function<void()> command)
{
    {
        std::lock_guard lock(m_mutex);
        m_commands.push_back(std::move(command));
    }
    Wake();
}

void SdlDisplay::RunAndWait(std::function<void()> command)
{
    if (std::this_thread::get_id() == m_thread.get_id()) {
        command();
        return;
    }
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> finished = done->get_future();
    Run([command = std::move(command), done] {
        command();
        done->set_value();
    });
    finished.wait();
}

void SdlDisplay::Main(std::string* error, bool* ready, std::condition_variable* started, std::mutex* startMutex)
{
    auto report = [&](const std::string& failure) {
        std::lock_guard lock(*startMutex);
        *error = failure;
        *ready = true;
        started->notify_all();
    };
    // The desktop's compositor may keep drawing behind borderless windows.
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // The program's own handlers turn SIGINT and SIGTERM into a close of the main window; a
    // window the desktop closes gets its own close, so the last one needs no quit besides.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // Windows are drawn in memory and copied to the screen; a GL texture in between would load
    // the whole GL stack (and its compiler) for nothing. The environment may still ask for it.
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        report(std::string("SDL cannot show windows: ") + SDL_GetError());
        return;
    }
    SDL_Rect bounds;
    if (SDL_GetDisplayUsableBounds(0, &bounds) == 0 && bounds.w > 0 && bounds.h > 0)
        m_screen = RECT{bounds.x, bounds.y, bounds.x + bounds.w, bounds.y + bounds.h};
    m_wakeEvent = SDL_RegisterEvents(1);
    // The X events themselves tell where the pointer is during a drag (SdlRootPoint.h).
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    SDL_StartTextInput();
    report(std::string());

    for (;;) {
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, 200)) {
            HandleEvent(event);
            while (SDL_PollEvent(&event))
                HandleEvent(event);
        }
        // Focus that left one of our windows for none of the others went to another program.
        if (m_focusLost) {
            RawInput away;
            away.kind = RawInput::Kind::Deactivate;
            away.window = m_lostFrom;
            PostRawInput(away);
            m_focusLost = false;
        }
        std::deque<std::function<void()>> commands;
        bool stop;
        {
            std::lock_guard lock(m_mutex);
            commands.swap(m_commands);
            stop = m_stop;
        }
        for (auto& command : commands)
            command();
        for (auto& [hwnd, window] : m_windows) {
            if (window->dirty)
                PresentWindow(hwnd, *window);
        }
        if (stop)
            break;
    }
    for (auto& [cursor, sdl] : m_cursors)
        SDL_FreeCursor(sdl);
    for (auto& [hwnd, window] : m_windows)
        SDL_DestroyWindow(window->sdl);
    m_windows.clear();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

SdlDisplay::Window* SdlDisplay::Find(HWND hwnd)
{
    auto it = m_windows.find(hwnd);
    return it == m_windows.end() ? nullptr : it->second.get();
}

void SdlDisplay::PresentWindow(HWND, Window& window)
{
    window.dirty = false;
    SDL_Surface* target = window.visible && window.image ? SDL_GetWindowSurface(window.sdl) : nullptr;
    if (!target)
        return;
    const Surface& image = *window.image;
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<BYTE*>(image.Data()), image.Width(), image.Height(), 24,
                                                             int(image.Stride()), SDL_PIXELFORMAT_RGB24);
    if (source) {
        SDL_BlitSurface(source, nullptr, target, nullptr);
        SDL_FreeSurface(source);
    }
    SDL_UpdateWindowSurface(window.sdl);
}

void SdlDisplay::CreateSurface(HWND hwnd, const RECT& rect)
{
    MakeSurface(hwnd, rect, false);
}

void SdlDisplay::CreatePopupSurface(HWND hwnd, const RECT& rect)
{
    MakeSurface(hwnd, rect, true);
}

void SdlDisplay::MakeSurface(HWND hwnd, const RECT& rect, bool popup)
{
    Run([this, hwnd, rect, popup] {
        auto window = std::make_unique<Window>();
        window->rect = rect;
        window->popup = popup;
        // A popup menu's window is left alone by the window manager: no frame, no focus, above
        // the others.
        const Uint32 kind = popup ? SDL_WINDOW_POPUP_MENU | SDL_WINDOW_SKIP_TASKBAR : 0;
        window->sdl = SDL_CreateWindow("", rect.left, rect.top, std::max<int>(1, rect.right - rect.left),
                                       std::max<int>(1, rect.bottom - rect.top), SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS | kind);
        if (!window->sdl)
            return;
        m_byId[SDL_GetWindowID(window->sdl)] = hwnd;
        m_windows[hwnd] = std::move(window);
    });
}

void SdlDisplay::MoveSurface(HWND hwnd, const RECT& rect)
{
    Run([this, hwnd, rect] {
        Window* window = Find(hwnd);
        if (!window)
            return;
        const bool sized = rect.right - rect.left != window->rect.right - window->rect.left ||
                           rect.bottom - rect.top != window->rect.bottom - window->rect.top;
        window->rect = rect;
        SDL_SetWindowPosition(window->sdl, rect.left, rect.top);
        if (sized)
            SDL_SetWindowSize(window->sdl, std::max<int>(1, rect.right - rect.left), std::max<int>(1, rect.bottom - rect.top));
        window->dirty = true;
    });
}

void SdlDisplay::ShowSurface(HWND hwnd, bool visible)
{
    Run([this, hwnd, visible] {
        Window* window = Find(hwnd);
        if (!window)
            return;
        window->visible = visible;
        if (visible) {
            SDL_Window* focused = SDL_GetKeyboardFocus();
            if (!focused || focused == window->sdl)
                focused = m_keyboardOwner;  // SDL hears of a focus it was given only later
            SDL_ShowWindow(window->sdl);
            // Without a window manager SDL gives every window it shows the keyboard focus; a
            // popup hands it straight back, so that closing it leaves the focus somewhere.
            if (window->popup && focused && focused != window->sdl)
                SDL_SetWindowInputFocus(focused);
            window->dirty = true;
        } else {
            SDL_HideWindow(window->sdl);
        }
    });
}

void SdlDisplay::DestroySurface(HWND hwnd)
{
    Run([this, hwnd] {
        auto it = m_windows.find(hwnd);
        if (it == m_windows.end())
            return;
        m_byId.erase(SDL_GetWindowID(it->second->sdl));
        if (m_keyboardOwner == it->second->sdl)
            m_keyboardOwner = nullptr;
        SDL_DestroyWindow(it->second->sdl);
        m_windows.erase(it);
    });
}

void SdlDisplay::MinimizeSurface(HWND hwnd, bool minimized)
{
    Run([this, hwnd, minimized] {
        if (Window* window = Find(hwnd))
            minimized ? SDL_MinimizeWindow(window->sdl) : SDL_RestoreWindow(window->sdl);
    });
}

void SdlDisplay::SetSurfaceTitle(HWND hwnd, const char* title)
{
    Run([this, hwnd, title = DesktopUtf8(title ? title : "")] {
        if (Window* window = Find(hwnd))
            SDL_SetWindowTitle(window->sdl, title.c_str());
    });
}

void SdlDisplay::RaiseSurface(HWND hwnd)
{
    Run([this, hwnd] {
        if (Window* window = Find(hwnd); window && window->visible) {
            SDL_RaiseWindow(window->sdl);
            // Without a window manager nobody else moves the keyboard focus to the window that
            // becomes active, also when the one that had it closes.
            if (!window->popup) {
                SDL_SetWindowInputFocus(window->sdl);
                m_keyboardOwner = window->sdl;
            }
        }
    });
}

void SdlDisplay::Present(HWND hwnd, std::shared_ptr<const Surface> image)
{
    {
        std::lock_guard lock(m_mutex);
        ++m_handed;
    }
    Run([this, hwnd, image = std::move(image)] {
        if (Window* window = Find(hwnd)) {
            window->image = image;
            window->dirty = true;
        }
        std::lock_guard lock(m_mutex);
        ++m_presented;
    });
}

bool SdlDisplay::Presented()
{
    std::lock_guard lock(m_mutex);
    return m_presented == m_handed && m_commands.empty();
}

Surface SdlDisplay::ReadBack(HWND hwnd)
{
    Surface out;
    RunAndWait([&] {
        Window* window = Find(hwnd);
        if (window && window->dirty)
            PresentWindow(hwnd, *window);
        SDL_Surface* shown = window && window->visible ? SDL_GetWindowSurface(window->sdl) : nullptr;
        if (!shown)
            return;
        SDL_Surface* rgb = SDL_ConvertSurfaceFormat(shown, SDL_PIXELFORMAT_RGB24, 0);
        if (!rgb)
            return;
        out = Surface(rgb->w, rgb->h);
        for (int y = 0; y < rgb->h; ++y)
            std::memcpy(out.Row(y), static_cast<const BYTE*>(rgb->pixels) + std::size_t(y) * rgb->pitch, out.Stride());
        SDL_FreeSurface(rgb);
    });
    return out;
}
