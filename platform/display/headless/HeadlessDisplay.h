// The headless display: nothing is shown. It keeps what a test needs to check: the top-level
// surfaces, the message boxes shown (answered from a queue the test fills) and the documents
// opened.
#pragma once

#include "base/String.h"
#include "display/Display.h"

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
    void CreateSurface(HWND window, const RECT& rect) override;
    void MoveSurface(HWND window, const RECT& rect) override;
    void ShowSurface(HWND window, bool visible) override;
    void DestroySurface(HWND window) override;
    std::optional<int> AnswerMessageBox(HWND owner, const char* text, const char* caption, UINT type) override;
    void OpenDocument(const char* path) override;

    // Boxes take the queued answers in order. A box with no queued answer, or whose queued
    // answer is not one of its buttons, is unexpected: it is reported on stderr and to the
    // handler, and closed as with Escape.
    void QueueBoxAnswer(int answer);
    size_t QueuedBoxAnswers() const;
    std::vector<HeadlessBox> Boxes() const;
    void SetUnexpectedBoxHandler(std::function<void(const HeadlessBox&)> handler);
    // Forgets shown boxes, queued answers and opened documents.
    void ResetRecords();

    std::vector<CString> OpenedDocuments() const;

    struct Surface {
        RECT rect;
        bool visible;
    };
    // The top-level windows that exist, by handle.
    std::map<HWND, Surface> Surfaces() const;

private:
    mutable std::mutex m_mutex;
    std::map<HWND, Surface> m_surfaces;
    std::deque<int> m_answers;
    std::vector<HeadlessBox> m_boxes;
    std::vector<CString> m_documents;
    std::function<void(const HeadlessBox&)> m_unexpected;
};
