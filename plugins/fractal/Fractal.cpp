// Fractal: the sample SC plug-in. /Newton, /Mandel and /Koch each open a 400 x 400 picture window
// that the client makes; a thread of the window's own draws into it, a left click zooms in by 2
// about the point, a right click out. Threads stop cooperatively: a flag they look at between
// columns and Koch levels, then a join, before the pixels are touched or freed.
#include "FractalDraw.h"
#include "base/Library.h"
#include "gfx/Icon.h"
#include "pwSCPlugIn.h"
#include "ui/Cursor.h"
#include "ui/MessageBox.h"
#include "ui/MessageLoop.h"
#include "ui/Messages.h"
#include "ui/WindowApi.h"

#include <atomic>
#include <cstring>
#include <memory>
#include <strings.h>
#include <thread>
#include <vector>

namespace {

constexpr int kSide = 400;
constexpr std::size_t kMaxWindows = 20;

SCHostRecord g_host;

struct KindInfo {
    const char* command;
    const char* title;
    const char* bigIcon;
    const char* smallIcon;
};

const KindInfo kKinds[3] = {
    {"mandel", "Mandelbrot - Fractal Plugin", "MANDELBIGICON", "MANDELSMALLICON"},
    {"newton", "Newton-Raphson - Fractal Plugin", "NEWTONBIGICON", "NEWTONSMALLICON"},
    {"koch", "Koch Snowflake - Fractal Plugin", "KOCHBIGICON", "KOCHSMALLICON"},
};

// The library's own module, whatever its file is called.
HMODULE OwnModule()
{
    HMODULE module = nullptr;
    GetModuleHandleEx(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                      reinterpret_cast<LPCTSTR>(&OwnModule), &module);
    return module;
}

class FractalWindow {
public:
    FractalWindow(fractal::Kind kind, HWND window, const PlugInBitmap& bitmap)
        : m_kind(kind), m_window(window),
          m_canvas{int(bitmap.width), int(bitmap.height), int(bitmap.bytesPerRow), bitmap.pixels},
          m_view(fractal::InitialView(kind))
    {
    }
    ~FractalWindow() { Stop(); }

    HWND Window() const { return m_window; }
    const fractal::View& View() const { return m_view; }

    // The thread is kept before it runs, so a zoom or a close that comes at once still stops it.
    void Start()
    {
        m_stop = false;
        m_thread = std::thread([this] {
            fractal::Draw(m_kind, m_canvas, m_view, m_stop, [this] { g_host.RefreshGraphicsWindow(g_host.host, m_window); });
        });
    }
    void Stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }
    void Zoom(int x, int y, bool zoomIn)
    {
        if (m_canvas.width != kSide || m_canvas.height != kSide)
            return;
        Stop();
        fractal::ZoomPreview(m_canvas, x, y, zoomIn);
        g_host.RefreshGraphicsWindow(g_host.host, m_window);
        m_view = fractal::Zoomed(m_view, x, y, m_canvas.width, m_canvas.height, zoomIn);
        Start();
    }

private:
    fractal::Kind m_kind;
    HWND m_window;
    fractal::Canvas m_canvas;
    fractal::View m_view;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

std::vector<std::unique_ptr<FractalWindow>> g_windows[3];

void Copy(char* field, std::size_t size, const char* text)
{
    std::strncpy(field, text, size - 1);
    field[size - 1] = '\0';
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) intptr_t Init(SCPlugInInfo* info, SCHostRecord* host)
{
    if (!info || !host || host->generation <= 0 || host->revision > 1)
        return 0;
    g_host = *host;
    Copy(info->name, sizeof info->name, "Fractal plug-in");
    Copy(info->author, sizeof info->author, "Kestrin");
    Copy(info->copyright, sizeof info->copyright, "(c) The Kestrin developers");
    const char* commands[3] = {"Newton", "Mandel", "Koch"};
    for (int i = 0; i < 3; ++i) {
        Copy(info->commands[i], sizeof info->commands[i], commands[i]);
        info->types[i][0] = '\0';
    }
    info->commandCount = 3;
    if (info->picture) {
        // A small Mandelbrot of its own.
        const fractal::Canvas picture{PW_PICTURE_SIDE, PW_PICTURE_SIDE, PW_PICTURE_SIDE * 3, info->picture};
        std::atomic<bool> never{false};
        fractal::Draw(fractal::Mandelbrot, picture, fractal::InitialView(fractal::Mandelbrot), never, nullptr);
    }
    return 1;
}

__attribute__((visibility("default"))) void Startup(void)
{
}

__attribute__((visibility("default"))) void Setup(void)
{
    MessageBox(nullptr,
               "Fractal PlugIn \n(c) The Kestrin developers\n\nCommands are /Newton, /Mandel, and /Koch.",
               "Fractal", MB_OK | MB_ICONINFORMATION);
}

__attribute__((visibility("default"))) SCValue* Command(const char* word, SCValue*)
{
    for (int kind = 0; kind < 3; ++kind) {
        if (!word || strcasecmp(word, kKinds[kind].command) != 0)
            continue;
        if (g_windows[kind].size() >= kMaxWindows)
            return nullptr;
        PlugInBitmap bitmap{};
        auto window = static_cast<HWND>(g_host.CreateGraphicsWindow(g_host.host, kKinds[kind].title, kSide, kSide, &bitmap));
        if (!window)
            return nullptr;
        // Icons on this thread: a drawing thread never waits for it.
        const HMODULE module = OwnModule();
        if (HICON big = LoadIcon(module, kKinds[kind].bigIcon))
            ::SendMessage(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
        if (HICON small = LoadIcon(module, kKinds[kind].smallIcon))
            ::SendMessage(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
        auto object = std::make_unique<FractalWindow>(fractal::Kind(kind), window, bitmap);
        object->Start();
        g_windows[kind].push_back(std::move(object));
        return nullptr;
    }
    return nullptr;
}

__attribute__((visibility("default"))) void Event(PlugInWindow window, intptr_t code, intptr_t x, intptr_t y)
{
    for (auto& list : g_windows) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (list[i]->Window() != window)
                continue;
            if (code == PW_EVENT_LEFT_DOWN || code == PW_EVENT_RIGHT_DOWN) {
                list[i]->Zoom(int(x), int(y), code == PW_EVENT_LEFT_DOWN);
            } else if (code == PW_EVENT_DESTROYED) {
                // Stopped and joined by the object before its pixels go.
                list[i] = std::move(list.back());
                list.pop_back();
            }
            return;
        }
    }
}

}  // extern "C"
