// The sdl display: every top-level window is a borderless SDL window showing the image the
// window manager composed (the frame is the window's own). SDL runs on a thread of the
// display's own: it creates, moves and presents the windows and turns the desktop's input into
// raw input for the windows' threads, so a busy GUI thread never keeps another thread's window
// from showing what it drew.
#pragma once

#include "display/Display.h"
#include "gfx/Surface.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

class SdlDisplay : public Display {
public:
    // Starts the display thread and SDL's video on it; null, with the reason, when there is no
    // desktop to show windows on.
    static SdlDisplay* Start(std::string* error);
    ~SdlDisplay() override;

    const char* Name() const override { return "sdl"; }
    RECT ScreenRect() const override { return m_screen; }
    void CreateSurface(HWND window, const RECT& rect) override;
    void CreatePopupSurface(HWND window, const RECT& rect) override;
    void MoveSurface(HWND window, const RECT& rect) override;
    void ShowSurface(HWND window, bool visible) override;
    void DestroySurface(HWND window) override;
    void MinimizeSurface(HWND window, bool minimized) override;
    void SetSurfaceTitle(HWND window, const char* title) override;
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

private:
    struct Window {
        struct SDL_Window* sdl = nullptr;
        RECT rect{};
        bool visible = false;
        std::shared_ptr<const Surface> image;
        bool dirty = false;  // the image is not on the screen yet
        bool popup = false;  // never takes the keyboard focus
    };

    SdlDisplay() = default;
    void Main(std::string* error, bool* ready, std::condition_variable* started, std::mutex* startMutex);
    void Run(std::function<void()> command);
    void RunAndWait(std::function<void()> command);
    void Wake();
    void HandleEvent(const union SDL_Event& event);
    void PresentWindow(HWND hwnd, Window& window);
    void MakeSurface(HWND hwnd, const RECT& rect, bool popup);
    Window* Find(HWND hwnd);

    std::thread m_thread;
    RECT m_screen{0, 0, 1024, 768};
    uint32_t m_wakeEvent = 0;

    std::mutex m_mutex;  // guards the command queue and the counts
    std::deque<std::function<void()>> m_commands;
    bool m_stop = false;
    uint64_t m_handed = 0;     // images handed over
    uint64_t m_presented = 0;  // images on the screen

    // The display thread's own.
    std::map<HWND, std::unique_ptr<Window>> m_windows;
    std::map<uint32_t, HWND> m_byId;
    std::map<HICON__*, struct SDL_Cursor*> m_cursors;
    bool m_focusLost = false;
    HWND m_lostFrom = nullptr;
    // The window, not a popup, that last had or was given the keyboard focus.
    struct SDL_Window* m_keyboardOwner = nullptr;
    // The pointer's place on the screen as the latest X event of the pointer gave it.
    bool m_rootKnown = false;
    POINT m_root{};
};
