#include "display/sdl/SdlDisplay.h"

#include "display/sdl/SdlKeys.h"
#include "display/sdl/XDesktop.h"
#include "gfx/Cp1252Unicode.h"
#include "ui/Input.h"

#include <SDL.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <future>

namespace {

// A reply from the desktop to what the program asked may take this long; a different report
// before then may still be an echo of an earlier request.
constexpr uint64_t kSettleMs = 500;
// The longest the display thread waits without looking at its windows.
constexpr int kIdleMs = 200;

bool SameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

DWORD PlacementBits(SurfacePlacement placement)
{
    if (placement == SurfacePlacement::Maximized)
        return WS_MAXIMIZE;
    return placement == SurfacePlacement::Minimized ? DWORD(WS_MINIMIZE) : 0;
}

}  // namespace

// Xlib's input method reads the desktop's compose table, half a megabyte of text, each time it
// opens: on every start, before the first window. Given a folder of the user's own, it keeps a
// parsed copy there and maps that instead. (It keeps none for root.)
std::string SdlDisplay::OfferComposeCache()
{
    if (getuid() == 0 || getenv("XCOMPOSECACHE"))
        return std::string();
    std::string base;
    if (const char* cache = getenv("XDG_CACHE_HOME"); cache && *cache == '/')
        base = cache;
    else if (const char* home = getenv("HOME"); home && *home == '/')
        base = std::string(home) + "/.cache";
    else
        return std::string();
    const std::string folder = base + "/kestrin/compose";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // Xlib takes only a folder that no one else may write into.
    if (error || chmod(folder.c_str(), 0700) != 0 || setenv("XCOMPOSECACHE", folder.c_str(), 1) != 0)
        return std::string();
    return folder;
}

SdlDisplay* SdlDisplay::Start(std::string* error)
{
    // Without a session bus the toolkit's bus library would start one of its own (a fork and
    // exec of the bus launcher while the program's threads run, waited for at start-up, and a bus
    // daemon left behind): nothing the program does needs a bus that was not there.
    // The bus library's own default, the runtime folder's "bus", is kept where it is there.
    if (!getenv("DBUS_SESSION_BUS_ADDRESS")) {
        const char* runtime = getenv("XDG_RUNTIME_DIR");
        struct stat bus {};
        if (!runtime || stat((std::string(runtime) + "/bus").c_str(), &bus) != 0)
            setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/dev/null/no-session-bus", 0);
    }
    auto* display = new SdlDisplay;
    // Only for the input method SDL opens as it starts: the display thread takes it away again
    // before it answers, so programs the user opens from this one do not inherit it.
    display->m_composeCacheOffered = !OfferComposeCache().empty();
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
    if (m_wakeFd >= 0)
        close(m_wakeFd);
}

void SdlDisplay::Wake()
{
    if (m_x) {
        // Not through SDL: its wake-up is an X event sent from this thread to one of the
        // windows, which the display thread may be destroying at that moment.
        const uint64_t one = 1;
        while (write(m_wakeFd, &one, sizeof one) < 0 && errno == EINTR) {
        }
        return;
    }
    SDL_Event event{};
    event.type = m_wakeEvent;
    SDL_PushEvent(&event);
}

void SdlDisplay::WaitForWork(int milliseconds)
{
    if (!m_x) {
        SDL_WaitEventTimeout(nullptr, milliseconds);
        return;
    }
    {
        std::lock_guard lock(m_mutex);
        if (!m_commands.empty() || m_stop)
            return;
    }
    if (m_x->Flush() || SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT))
        return;
    pollfd waits[2] = {{m_wakeFd, POLLIN, 0}, {m_x->Descriptor(), POLLIN, 0}};
    poll(waits, 2, milliseconds);
    uint64_t count = 0;
    while (read(m_wakeFd, &count, sizeof count) < 0 && errno == EINTR) {
    }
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
    const bool videoStarted = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    // The input method has read it. Taken away here, while the thread that started the display
    // still waits, rather than by that thread while this one goes on.
    if (m_composeCacheOffered)
        unsetenv("XCOMPOSECACHE");
    if (!videoStarted) {
        report(std::string("SDL cannot show windows: ") + SDL_GetError());
        return;
    }
    SDL_Rect bounds;
    if (SDL_GetDisplayUsableBounds(0, &bounds) == 0 && bounds.w > 0 && bounds.h > 0)
        m_screen = RECT{bounds.x, bounds.y, bounds.x + bounds.w, bounds.y + bounds.h};
    m_virtualScreen = m_screen;
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        if (SDL_GetDisplayBounds(i, &bounds) != 0 || bounds.w <= 0 || bounds.h <= 0)
            continue;
        m_virtualScreen = RECT{std::min<LONG>(m_virtualScreen.left, bounds.x), std::min<LONG>(m_virtualScreen.top, bounds.y),
                               std::max<LONG>(m_virtualScreen.right, bounds.x + bounds.w),
                               std::max<LONG>(m_virtualScreen.bottom, bounds.y + bounds.h)};
    }
    m_wakeEvent = SDL_RegisterEvents(1);
    // A window that is never shown gives the way to the desktop's connection before any other.
    m_anchor = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS);
    m_wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (m_wakeFd >= 0)
        m_x = XDesktop::Attach(m_anchor);
    if (m_x) {
        XDesktop::ReportErrors();
        m_managed = m_x->ManagerRunning();
    }
    // The X events themselves tell where the pointer is during a drag (SdlRootPoint.h).
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    SDL_StartTextInput();
    report(std::string());

    for (;;) {
        SDL_Event event;
        while (SDL_PollEvent(&event))
            HandleEvent(event);
        // Focus that left one of our windows for none of the others went to another program.
        if (m_focusLost) {
            RawInput away;
            away.kind = RawInput::Kind::Deactivate;
            away.window = m_lostFrom;
            PostRawInput(away);
            m_focusLost = false;
            m_keyboard = nullptr;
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
        const int due = ReportPlaces();
        if (stop)
            break;
        WaitForWork(due);
    }
    for (auto& [cursor, sdl] : m_cursors)
        SDL_FreeCursor(sdl);
    for (auto& [hwnd, window] : m_windows) {
        SettleSurface(*window);
        SDL_DestroyWindow(window->sdl);
    }
    m_windows.clear();
    m_x.reset();
    if (m_anchor)
        SDL_DestroyWindow(m_anchor);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

SdlDisplay::Window* SdlDisplay::Find(HWND hwnd)
{
    auto it = m_windows.find(hwnd);
    return it == m_windows.end() ? nullptr : it->second.get();
}

RECT SdlDisplay::InReach(Window& window, const RECT& rect)
{
    if (!window.decorated || !m_x)
        return rect;
    if (!m_frameAsked) {
        // A manager that does not tell is asked once: its frame is taken as none.
        m_frameAsked = true;
        if (!m_x->FrameExtents(window.sdl, &m_frameLeft, &m_frameTop))
            m_frameLeft = m_frameTop = 0;
    }
    // The window's rectangle is inside the manager's frame: a place at the work area's edge
    // would put the title bar, by which the user moves the window, off the screen.
    const SDL_Point corner{int(rect.left), int(rect.top)};
    int index = SDL_GetPointDisplayIndex(&corner);
    SDL_Rect work;
    if (SDL_GetDisplayUsableBounds(index < 0 ? 0 : index, &work) != 0 || work.w <= 0 || work.h <= 0)
        return rect;
    // Only a place at the very edge moves; one far outside is the program's own business (a
    // window kept out of sight).
    const auto nudge = [](LONG at, int edge, int frame) { return at >= edge && at < edge + frame ? LONG(edge + frame - at) : LONG(0); };
    const LONG dx = nudge(rect.left, work.x, m_frameLeft), dy = nudge(rect.top, work.y, m_frameTop);
    return RECT{rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy};
}

void SdlDisplay::PresentWindow(HWND, Window& window)
{
    window.dirty = false;
    // Nothing to show yet: no surface is made, which could be of a size the desktop has yet to
    // give the window.
    if (!window.visible || (!window.image && !window.drawn))
        return;
    SettleSurface(window);
    SDL_Surface* target = SDL_GetWindowSurface(window.sdl);
    if (!target)
        return;
    if (window.image) {
        const Surface& image = *window.image;
        SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<BYTE*>(image.Data()), image.Width(), image.Height(),
                                                                 24, int(image.Stride()), SDL_PIXELFORMAT_RGB24);
        if (!source)
            return;  // kept for the next try
        SDL_BlitSurface(source, nullptr, target, nullptr);
        SDL_FreeSurface(source);
        window.drawn = true;
        window.image.reset();
    }
    SDL_UpdateWindowSurface(window.sdl);
}

void SdlDisplay::PrepareSurface(Window& window)
{
    // The desktop's answer to the program's sizing may be waiting in the queue: SDL learns the
    // window's size from it.
    SDL_PumpEvents();
    int width = 0, height = 0;
    SDL_GetWindowSize(window.sdl, &width, &height);
    if (width != window.rect.right - window.rect.left || height != window.rect.bottom - window.rect.top)
        return;  // a surface made now would be made again at the size to come
    SettleSurface(window);
    SDL_Surface* surface = SDL_GetWindowSurface(window.sdl);
    if (!surface || !surface->pixels)
        return;
    // Memory touched for the first time is slow to come by on some machines (a virtual machine's
    // page faults): a thread of its own touches it while this one shows other windows, and the
    // first image finds it ready.
    const std::size_t bytes = std::size_t(surface->pitch) * std::size_t(surface->h);
    window.touching = std::async(std::launch::async, [pixels = surface->pixels, bytes] { std::memset(pixels, 0, bytes); });
}

void SdlDisplay::SettleSurface(Window& window)
{
    if (window.touching.valid())
        window.touching.get();
}

void SdlDisplay::CreateSurface(HWND hwnd, const RECT& rect, const SurfaceStyle& style)
{
    Run([this, hwnd, rect, style] {
        auto window = std::make_unique<Window>();
        window->rect = window->reported = rect;
        window->sizable = style.sizable;
        window->popup = style.popup;
        window->decorated = style.caption && m_managed;
        Uint32 flags = SDL_WINDOW_HIDDEN;
        if (!(style.caption && m_managed))
            flags |= SDL_WINDOW_BORDERLESS;
        if (style.sizable)
            flags |= SDL_WINDOW_RESIZABLE;
        if (style.popup)
            flags |= SDL_WINDOW_POPUP_MENU;
        if (style.popup || !style.listed)
            flags |= SDL_WINDOW_SKIP_TASKBAR;
        window->sdl = SDL_CreateWindow("", rect.left, rect.top, std::max<int>(1, rect.right - rect.left),
                                       std::max<int>(1, rect.bottom - rect.top), flags);
        if (!window->sdl)
            return;
        const std::string title = DesktopUtf8(style.title);
        if (m_x) {
            Window* owner = Find(style.owner);
            m_x->Prepare(window->sdl, owner ? owner->sdl : nullptr, style.popup);
            m_x->SetTitle(window->sdl, title);
        } else {
            SDL_SetWindowTitle(window->sdl, title.c_str());
        }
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
        window->dirty = true;
        const int width = std::max<int>(1, rect.right - rect.left), height = std::max<int>(1, rect.bottom - rect.top);
        if (!m_x) {
            SDL_SetWindowPosition(window->sdl, rect.left, rect.top);
            if (sized)
                SDL_SetWindowSize(window->sdl, width, height);
            return;
        }
        window->reportWaiting = true;
        // A manager places the windows it maximises; the program's idea of the place follows.
        if (m_managed && window->placement != SurfacePlacement::Normal)
            return;
        // Where the title bar would be out of reach, the program follows the place the desktop reports.
        const RECT reachable = InReach(*window, rect);
        m_x->Place(window->sdl, reachable.left, reachable.top, width, height, !window->sizable);
        window->placeSettleBy = SDL_GetTicks64() + kSettleMs;
    });
}

void SdlDisplay::KeepSurfaceRect(HWND hwnd, const RECT& rect)
{
    Run([this, hwnd, rect] {
        if (Window* window = Find(hwnd)) {
            window->rect = rect;
            window->dirty = true;
        }
    });
}

void SdlDisplay::ShowSurface(HWND hwnd, bool visible)
{
    Run([this, hwnd, visible] {
        Window* window = Find(hwnd);
        if (!window)
            return;
        window->visible = visible;
        if (!visible) {
            SDL_HideWindow(window->sdl);
            return;
        }
        SDL_ShowWindow(window->sdl);
        window->dirty = true;
        if (!window->image && !window->drawn)
            PrepareSurface(*window);
        // Where no manager runs, SDL gives every window it shows the keyboard; it stays where
        // the program has it (a window that is to have it is raised next).
        if (!m_managed && m_keyboard != hwnd && Find(m_keyboard))
            FocusKeyboard(m_keyboard);
    });
}

void SdlDisplay::DestroySurface(HWND hwnd)
{
    Run([this, hwnd] {
        auto it = m_windows.find(hwnd);
        if (it == m_windows.end())
            return;
        m_byId.erase(SDL_GetWindowID(it->second->sdl));
        SettleSurface(*it->second);
        SDL_DestroyWindow(it->second->sdl);
        m_windows.erase(it);
        if (m_keyboard == hwnd)
            m_keyboard = nullptr;
    });
}

void SdlDisplay::PlaceSurface(HWND hwnd, SurfacePlacement placement)
{
    Run([this, hwnd, placement] {
        Window* window = Find(hwnd);
        if (!window || window->placement == placement)
            return;
        const SurfacePlacement before = window->placement;
        window->placement = placement;
        if (!m_managed) {
            // Nobody else places the window: the rectangle that follows maximises it.
            window->reportedPlacement = placement;
            if (placement == SurfacePlacement::Minimized)
                SDL_MinimizeWindow(window->sdl);
            else if (before == SurfacePlacement::Minimized)
                SDL_RestoreWindow(window->sdl);
            return;
        }
        window->reportWaiting = true;
        window->placementSettleBy = SDL_GetTicks64() + kSettleMs;
        if (placement == SurfacePlacement::Maximized)
            SDL_MaximizeWindow(window->sdl);
        else if (placement == SurfacePlacement::Minimized)
            SDL_MinimizeWindow(window->sdl);
        else
            SDL_RestoreWindow(window->sdl);
    });
}

void SdlDisplay::SetSurfaceTitle(HWND hwnd, const char* title)
{
    Run([this, hwnd, title = DesktopUtf8(title ? title : "")] {
        Window* window = Find(hwnd);
        if (window && m_x)
            m_x->SetTitle(window->sdl, title);
        else if (window)
            SDL_SetWindowTitle(window->sdl, title.c_str());
    });
}

void SdlDisplay::SetSurfaceModal(HWND hwnd, bool modal)
{
    Run([this, hwnd, modal] {
        Window* window = Find(hwnd);
        if (window && m_x)
            m_x->SetModal(window->sdl, modal);
    });
}

void SdlDisplay::RaiseSurface(HWND hwnd)
{
    Run([this, hwnd] {
        Window* window = Find(hwnd);
        if (!window || !window->visible)
            return;
        SDL_RaiseWindow(window->sdl);
        if (!window->popup)
            FocusKeyboard(hwnd);
    });
}

void SdlDisplay::FocusKeyboard(HWND hwnd)
{
    Window* window = Find(hwnd);
    if (!window)
        return;
    m_keyboard = hwnd;
    m_focusSettleBy = SDL_GetTicks64() + kSettleMs;
    // A manager gives the focus to the window it activates, which SDL's raise asks for.
    if (m_x && !m_managed)
        m_x->Focus(window->sdl);
    else if (!m_x)
        SDL_SetWindowInputFocus(window->sdl);
}

int SdlDisplay::ReportPlaces()
{
    const uint64_t now = SDL_GetTicks64();
    uint64_t due = now + kIdleMs;
    for (auto& [hwnd, window] : m_windows) {
        if (!window->reportWaiting)
            continue;
        if (SameRect(window->reported, window->rect) && window->reportedPlacement == window->placement) {
            window->reportWaiting = false;
            window->placeSettleBy = window->placementSettleBy = 0;
            continue;
        }
        const bool placementAnswered = window->reportedPlacement == window->placement;
        const uint64_t settle = std::max(window->placeSettleBy, placementAnswered ? 0 : window->placementSettleBy);
        if (now < settle) {
            due = std::min(due, settle);
            continue;
        }
        // The desktop has the window elsewhere than the program thinks: the program follows.
        window->rect = window->reported;
        window->placement = window->reportedPlacement;
        window->reportWaiting = false;
        window->placeSettleBy = window->placementSettleBy = 0;
        RawInput moved;
        moved.kind = RawInput::Kind::Moved;
        moved.window = hwnd;
        moved.rect = window->rect;
        moved.placement = PlacementBits(window->placement);
        PostRawInput(moved);
    }
    return int(due - now);
}

void SdlDisplay::Present(HWND hwnd, std::shared_ptr<const Surface> image)
{
    // An image that has not reached the display thread yet is replaced by the newer one, not
    // queued behind it: a busy display holds one waiting image per window, not one per compose.
    std::shared_ptr<const Surface> superseded;
    {
        std::lock_guard lock(m_mutex);
        ++m_handed;
        std::shared_ptr<const Surface>& slot = m_waiting[hwnd];
        superseded = std::move(slot);
        slot = std::move(image);
        if (superseded) {
            ++m_presented;
            return;
        }
    }
    Run([this, hwnd] {
        std::shared_ptr<const Surface> latest;
        {
            std::lock_guard lock(m_mutex);
            auto it = m_waiting.find(hwnd);
            if (it != m_waiting.end()) {
                latest = std::move(it->second);
                m_waiting.erase(it);
            }
        }
        if (Window* window = Find(hwnd); window && latest) {
            window->image = std::move(latest);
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
        if (window)
            SettleSurface(*window);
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
