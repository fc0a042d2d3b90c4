// The headless display: nothing is shown. It keeps what a test needs to check: the top-level
// surfaces with their last composed images, the message boxes shown (answered from a queue the
// test fills), the documents opened, the cursor and the clipboard; and it lets a test act as
// the user, with mouse and keyboard input at screen points.
#pragma once

#include "base/String.h"
#include "display/Display.h"
#include "gfx/Surface.h"

#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <vector>

struct HeadlessBox {
    CString text;
    CString caption;
    UINT type = 0;  // buttons, icon and default-button flags as given
    int answer = 0;
    bool expected = false;  // false: no queued answer fitted, the box was closed as with Escape
};

class HeadlessDisplay : public Display {
public:
    // The active display when it is the headless one, else null.
    static HeadlessDisplay* Active();

    const char* Name() const override { return "headless"; }
    RECT ScreenRect() const override { return RECT{0, 0, 1024, 768}; }
    void CreateSurface(HWND window, const RECT& rect, const SurfaceStyle& style) override;
    void MoveSurface(HWND window, const RECT& rect) override;
    void ShowSurface(HWND window, bool visible) override;
    void DestroySurface(HWND window) override;
    void PlaceSurface(HWND window, SurfacePlacement placement) override;
    void RaiseSurface(HWND window) override;
    void SetSurfaceTitle(HWND window, const char* title) override;
    void SetSurfaceModal(HWND window, bool modal) override;
    void Present(HWND window, std::shared_ptr<const Surface> image) override;
    void SetCursor(HICON__* cursor) override;
    bool SetClipboardText(const std::string& text) override;
    std::optional<std::string> GetClipboardText() override;
    std::optional<int> AnswerMessageBox(HWND owner, const char* text, const char* caption, UINT type) override;
    int OpenDocument(const char* target) override;

    // Boxes take the queued answers in the order they are answered: a box that opens inside
    // another box's loop is answered before it. A box with no queued answer, or whose queued
    // answer is not one of its buttons, is unexpected: it is reported on stderr and to the
    // handler, and closed as with Escape.
    void QueueBoxAnswer(int answer);
    size_t QueuedBoxAnswers() const;
    std::vector<HeadlessBox> Boxes() const;
    void SetUnexpectedBoxHandler(std::function<void(const HeadlessBox&)> handler);
    // Forgets shown boxes, queued answers and opened documents, and lets the opener succeed.
    void ResetRecords();

    // Every document handed to the opener, whether it opened or not.
    std::vector<CString> OpenedDocuments() const;
    // What the opener answers from now on: 0 opened, else its failure status.
    void SetOpenerResult(int status);

    struct Surface {
        RECT rect{};
        bool visible = false;
        bool minimized = false;
        CString title;
        int raised = 0;  // how often the program brought it to the front of the desktop
        HWND owner = nullptr;
        bool modal = false;
    };
    // The top-level windows that exist, by handle.
    std::map<HWND, Surface> Surfaces() const;

    // The window's image as last composed (the window's thread composes when its queue runs
    // dry, so pump first); empty when the window has shown nothing yet.
    ::Surface Snapshot(HWND window) const;
    // Writes the snapshot as a PNG file; FALSE with the reason when it cannot.
    BOOL SaveSnapshot(HWND window, const char* path, CString* error = nullptr) const;
    HICON__* Cursor() const;

    // The user's hand: input at points on the screen (buttons 0 left, 1 right, 2 middle), keys
    // by VK_ code and typed text (read as UTF-8 when it is valid UTF-8, else as code page 1252).
    // It reaches the windows when their thread next takes messages.
    void MouseMove(POINT screen);
    void MouseDown(POINT screen, int button = 0);
    void MouseUp(POINT screen, int button = 0);
    void Click(POINT screen, int button = 0);
    void Wheel(POINT screen, int delta);
    void KeyDown(UINT vk);
    void KeyUp(UINT vk);
    void Key(UINT vk);  // down and up
    void Type(const char* text);
    // Another program takes the input, and gives it back to a window.
    void SwitchAway();
    void SwitchBack(HWND window);
    // The close button of the desktop's own frame.
    void CloseFromDesktop(HWND window);

private:
    mutable std::mutex m_mutex;
    std::map<HWND, Surface> m_surfaces;
    std::map<HWND, std::shared_ptr<const ::Surface>> m_images;
    HICON__* m_cursor = nullptr;
    std::string m_clipboard;
    bool m_clipboardFull = false;
    std::deque<int> m_answers;
    std::vector<HeadlessBox> m_boxes;
    std::vector<CString> m_documents;
    int m_openerResult = 0;
    std::function<void(const HeadlessBox&)> m_unexpected;
};
