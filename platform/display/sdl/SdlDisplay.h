// The sdl display: every top-level window is an SDL window showing the image the window
// manager composed. Where a desktop window manager runs, windows with a caption get its title
// bar and border, and the framework draws none of its own for them; other windows (and all of
// them where no manager runs) are borderless and draw their frame themselves. SDL runs on a
// thread of the display's own: it creates, moves and presents the windows and turns the
// desktop's input into raw input for the windows' threads, so a busy GUI thread never keeps
// another thread's window from showing what it drew.
#pragma once

#include "display/Display.h"
#include "gfx/Surface.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

class XDesktop;

class SdlDisplay : public Display {
public:
    // Starts the display thread and SDL's video on it; null, with the reason, when there is no
    // desktop to show windows on.
    static SdlDisplay* Start(std::string* error);
    ~SdlDisplay() override;

    const char* Name() const override { return "sdl"; }
    RECT ScreenRect() const override { return m_screen; }
    bool DecoratesCaptions() const override { return m_managed; }
    void CreateSurface(HWND window, const RECT& rect, const SurfaceStyle& style) override;
    RECT VirtualScreenRect() const override { return m_virtualScreen; }
    void MoveSurface(HWND window, const RECT& rect) override;
    void KeepSurfaceRect(HWND window, const RECT& rect) override;
    void ShowSurface(HWND window, bool visible) override;
    void DestroySurface(HWND window) override;
    void PlaceSurface(HWND window, SurfacePlacement placement) override;
    void SetSurfaceTitle(HWND window, const char* title) override;
    void SetSurfaceModal(HWND window, bool modal) override;
    void RaiseSurface(HWND window) override;
    void Present(HWND window, std::shared_ptr<const Surface> image) override;
    void SetCursor(HICON__* cursor) override;
    bool SetClipboardText(const std::string& text) override;
    std::optional<std::string> GetClipboardText() override;
    std::optional<int> AnswerMessageBox(HWND owner, const char* text, const char* caption, UINT type) override;
    int OpenDocument(const char* target) override;

    // What the desktop shows of the window: its SDL surface read back (empty when the window
    // has not been shown).
    Surface ReadBack(HWND window);
    // True once every image handed over so far is on the screen.
    bool Presented();

    // Points Xlib's compose table cache (XCOMPOSECACHE) at a folder of the user's cache, made
    // for it and private to the user, unless the environment names one or the user is root.
    // The folder, or empty when none was offered.
    static std::string OfferComposeCache();

private:
    struct Window {
        struct SDL_Window* sdl = nullptr;
        bool sizable = false;
        bool visible = false;
        // Where the program has the window, and where the desktop last said it is. A report
        // that differs is the desktop's own doing (the user moved the window through the
        // window manager) unless the program's own request may still be on its way.
        RECT rect{};
        RECT reported{};
        SurfacePlacement placement = SurfacePlacement::Normal;
        SurfacePlacement reportedPlacement = SurfacePlacement::Normal;
        bool reportWaiting = false;
        uint64_t placeSettleBy = 0;      // a move or size asked for may still come back until then
        uint64_t placementSettleBy = 0;  // the same for maximising and restoring
        // The newest image until it is on the screen: then the window's surface holds its
        // pixels and the image goes back to the program to compose into again.
        std::shared_ptr<const Surface> image;
        // The window's surface holds the last image. SDL makes the surface again, empty, when
        // the window's size changes, even to a size it had before.
        bool drawn = false;
        // The surface's memory being touched by a thread of its own (PrepareSurface); the
        // surface is neither drawn on nor freed until that is done.
        std::future<void> touching;
        bool dirty = false;  // the window's surface is not on the screen yet
        bool popup = false;  // a menu or drop list: never takes the keyboard focus
        bool decorated = false;  // a window manager draws its caption outside it
    };

    SdlDisplay() = default;
    void Main(std::string* error, bool* ready, std::condition_variable* started, std::mutex* startMutex);
    void Run(std::function<void()> command);
    void RunAndWait(std::function<void()> command);
    void Wake();
    void WaitForWork(int milliseconds);
    void HandleEvent(const union SDL_Event& event);
    void FocusChanged(HWND hwnd, Window& window, bool gained);
    int ReportPlaces();
    void FocusKeyboard(HWND hwnd);
    void PresentWindow(HWND hwnd, Window& window);
    // A window shown before its first image: its surface is made now, while the image is drawn.
    void PrepareSurface(Window& window);
    // Waits until the window's surface is no longer being touched.
    void SettleSurface(Window& window);
    Window* Find(HWND hwnd);
    RECT InReach(Window& window, const RECT& rect);

    std::thread m_thread;
    RECT m_screen{0, 0, 1024, 768};
    RECT m_virtualScreen{0, 0, 1024, 768};
    uint32_t m_wakeEvent = 0;
    int m_wakeFd = -1;
    // Set before Start returns, then only read.
    std::unique_ptr<XDesktop> m_x;
    bool m_managed = false;
    bool m_composeCacheOffered = false;  // XCOMPOSECACHE set for SDL's start only

    std::mutex m_mutex;  // guards the command queue and the counts
    std::deque<std::function<void()>> m_commands;
    bool m_stop = false;
    uint64_t m_handed = 0;     // images handed over
    uint64_t m_presented = 0;  // images on the screen (or replaced by a later one)
    std::map<HWND, std::shared_ptr<const Surface>> m_waiting;  // handed over, not taken yet

    // The display thread's own.
    struct SDL_Window* m_anchor = nullptr;  // never shown: holds the connection to the desktop
    std::map<HWND, std::unique_ptr<Window>> m_windows;
    std::map<uint32_t, HWND> m_byId;
    std::map<HICON__*, struct SDL_Cursor*> m_cursors;
    bool m_focusLost = false;
    HWND m_lostFrom = nullptr;
    // The window that has the keyboard as far as the program and the desktop agree; until
    // focusSettleBy, focus reports for other windows are echoes of earlier requests.
    HWND m_keyboard = nullptr;
    uint64_t m_focusSettleBy = 0;
    // The manager's frame round a decorated window, once asked (all its frames are alike).
    bool m_frameAsked = false;
    int m_frameLeft = 0, m_frameTop = 0;
    // The pointer's place on the screen as the latest X event of the pointer gave it.
    bool m_rootKnown = false;
    POINT m_root{};
};
