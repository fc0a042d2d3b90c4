// CLoaderWindow: the splash shown while the client starts. It lives on the loader thread
// (CLoaderThread): a borderless picture with a status line and a strip of nine slots in which
// the pictures of the plug-ins and modules appear one by one as they load, paling as newer ones
// follow. When start-up is done it stays until every picture has had its turn, then records how
// long loading took and ends its thread.
//
// Other threads reach it only through the static calls below. Each takes g_loaderWindowLock, so
// the splash cannot go away during a call, and each does nothing once the splash has gone.
#pragma once

#include "base/CriticalSection.h"
#include "base/Int64.h"
#include "base/String.h"
#include "gfx/Font.h"
#include "ui/Wnd.h"
#include "windows/RawBitmap.h"

#include <memory>
#include <vector>

class CLoaderWindow : public CWnd {
public:
    static constexpr int kSlots = 9;
    static constexpr int kPictureSide = 48;

    CLoaderWindow();
    ~CLoaderWindow() override;

    // Makes the window (on the calling thread, which then runs its messages): 600 x 420,
    // centred on the screen, shown without taking the input.
    BOOL CreateSplash();
    // On the splash's own thread: takes it down at once, recording no loading time.
    void CloseUnrecorded();

    // --- From any thread. ---
    static bool IsSplashOpen();
    // The line under the picture.
    static void SetStatus(LPCTSTR text);
    // The settings have been read: slots that no picture fills are whitened from now on.
    static void SetSettingsLoaded();
    // The main frame. The splash brings every other visible window of the program in front
    // of itself, message boxes included; any but this one means the user was kept busy, so
    // the loading time is not recorded then.
    static void SetMainWindow(HWND window);
    // A plug-in's 48 x 48 picture joins the strip (a copy is kept; null leaves a white slot).
    // The first one starts the strip at once. The texts are not shown.
    static void AddPicture(LPCTSTR name, LPCTSTR author, LPCTSTR copyright, const RawBitmap* picture);
    // The same for a script module; a module without a picture adds nothing.
    static void AddModulePicture(LPCTSTR name, LPCTSTR author, LPCTSTR copyright, const RawBitmap* picture);
    // Start-up is done: the splash closes once every picture has had its turn and nine more
    // frames have passed.
    static void Close();
    // Closes it at once, recording no loading time (the program is ending first).
    static void CloseNow();

    // What the splash holds, read under the lock; false when there is none.
    struct State {
        CString status;
        int pictures = 0;     // pictures handed in
        int nextPicture = 0;  // frames the strip has moved
        int interrupted = 0;
        int closeRequested = 0;
    };
    static bool GetState(State& state);

protected:
    int OnCreate(LPCREATESTRUCT cs);
    void OnDestroy();
    void OnPaint();
    void OnTimer(UINT_PTR id);
    void OnClose();
    LRESULT OnCloseNow(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    // One step of the animation. Returns false when the splash has to close.
    bool Frame();
    // Raises every visible window below the splash, keeping their order among themselves;
    // notes any window but the main frame as an interruption.
    void RaiseOtherWindows();
    void StartStrip(ULONGLONG firstFrame);
    void AppendPicture(const RawBitmap* picture);
    // Draws picture into the slot, paled for its age (0: as it is).
    void FillSlot(int slot, int picture, int age);
    void DrawSlots(CDC& dc);

    // Shared with other threads: read and written under g_loaderWindowLock.
    CString m_status = "Starting up the system...";
    std::vector<std::unique_ptr<RawBitmap>> m_pictures;  // 48 x 48, 24-bit copies
    int m_settingsLoaded = 0;
    int m_closeRequested = 0;
    int m_interrupted = 0;
    bool m_stripStarted = false;
    ULONGLONG m_stripStart = 0;
    ULONGLONG m_nextFrame = 0;
    int m_nextPicture = 0;
    HWND m_mainWindow = nullptr;

    // The loader thread's own.
    RawBitmap m_background;
    std::vector<RawBitmap> m_slots;
    int m_slotPicture[kSlots];  // the picture each slot shows, -1 for white
    int m_ringPosition = 0;
    unsigned m_frames = 0;
    CFont m_font;
};

// The splash window while it is up, else null. Read it, and call into the splash, only while
// holding g_loaderWindowLock (the static calls above do).
extern CLoaderWindow* g_loaderWindow;
extern CCriticalSection g_loaderWindowLock;
