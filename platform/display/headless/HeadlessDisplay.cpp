/*
 * Stands in for a desktop by recording what the program does to it and by playing the user. Calls
 * from the window manager update maps and fields behind m_mutex, and the query methods hand back
 * copies taken under the same lock. Simulated input takes no lock and changes no record: it is
 * packed into a RawInput and given to PostRawInput, so its effects show only once the windows'
 * threads have handled it. Message boxes are settled on the spot in AnswerMessageBox, so answers
 * have to be queued before the box comes up.
 */
#include "display/headless/HeadlessDisplay.h"

#include "gfx/Cp1252Unicode.h"
#include "gfx/Png.h"
#include "ui/Activation.h"
#include "ui/Input.h"
#include "ui/MessageBox.h"

#include <cstdio>

// Goes through GetDisplay, so calling this first also makes the process's choice of display.
HeadlessDisplay* HeadlessDisplay::Active()
{
    return dynamic_cast<HeadlessDisplay*>(&GetDisplay());
}

void HeadlessDisplay::CreateSurface(HWND window, const RECT& rect, const SurfaceStyle& style)
{
    std::lock_guard lock(m_mutex);
    // A handle seen before starts afresh: hidden, not minimised, not modal and with a raise count
    // of 0.
    Surface& surface = m_surfaces[window] = Surface{};
    surface.rect = rect;
    surface.title = style.title.c_str();
    surface.owner = style.owner;
}

// A handle without a record is ignored here and in the other setters; only CreateSurface adds one.
void HeadlessDisplay::MoveSurface(HWND window, const RECT& rect)
{
    std::lock_guard lock(m_mutex);
    if (auto it = m_surfaces.find(window); it != m_surfaces.end())
        it->second.rect = rect;
}

void HeadlessDisplay::ShowSurface(HWND window, bool visible)
{
    std::lock_guard lock(m_mutex);
    if (auto it = m_surfaces.find(window); it != m_surfaces.end())
        it->second.visible = visible;
}

void HeadlessDisplay::DestroySurface(HWND window)
{
    std::lock_guard lock(m_mutex);
    m_surfaces.erase(window);
    m_images.erase(window);
}

void HeadlessDisplay::PlaceSurface(HWND window, SurfacePlacement placement)
{
    std::lock_guard lock(m_mutex);
    // Only minimising is recorded; a maximised window and a normal one both read as false, and a
    // maximised one shows by its rectangle.
    if (auto it = m_surfaces.find(window); it != m_surfaces.end())
        it->second.minimized = placement == SurfacePlacement::Minimized;
}

void HeadlessDisplay::RaiseSurface(HWND window)
{
    std::lock_guard lock(m_mutex);
    if (auto it = m_surfaces.find(window); it != m_surfaces.end())
        ++it->second.raised;
}

void HeadlessDisplay::SetSurfaceTitle(HWND window, const char* title)
{
    std::lock_guard lock(m_mutex);
    if (auto it = m_surfaces.find(window); it != m_surfaces.end())
        it->second.title = title;
}

void HeadlessDisplay::SetSurfaceModal(HWND window, bool modal)
{
    std::lock_guard lock(m_mutex);
    if (auto it = m_surfaces.find(window); it != m_surfaces.end())
        it->second.modal = modal;
}

void HeadlessDisplay::Present(HWND window, std::shared_ptr<const ::Surface> image)
{
    std::lock_guard lock(m_mutex);
    // An image for a window that has no record is dropped, so one arriving after DestroySurface
    // leaves no entry behind.
    if (m_surfaces.count(window))
        m_images[window] = std::move(image);
}

::Surface HeadlessDisplay::Snapshot(HWND window) const
{
    std::lock_guard lock(m_mutex);
    auto it = m_images.find(window);
    return it == m_images.end() || !it->second ? ::Surface() : *it->second;
}

BOOL HeadlessDisplay::SaveSnapshot(HWND window, const char* path, CString* error) const
{
    // Snapshot takes and releases the lock itself. Holding m_mutex here would deadlock, as it is
    // not recursive, and the file is written without blocking the windows' threads.
    const ::Surface image = Snapshot(window);
    if (image.IsEmpty()) {
        if (error)
            *error = "the window has shown nothing yet";
        return FALSE;
    }
    return WritePng(image, path, error);
}

void HeadlessDisplay::SetCursor(HICON__* cursor)
{
    std::lock_guard lock(m_mutex);
    m_cursor = cursor;
}

HICON__* HeadlessDisplay::Cursor() const
{
    std::lock_guard lock(m_mutex);
    return m_cursor;
}

bool HeadlessDisplay::SetClipboardText(const std::string& text)
{
    std::lock_guard lock(m_mutex);
    m_clipboard = text;
    // Tells an empty text from none at all: after setting "" the getter returns an empty string,
    // before any set it returns nullopt.
    m_clipboardFull = true;
    return true;
}

std::optional<std::string> HeadlessDisplay::GetClipboardText()
{
    std::lock_guard lock(m_mutex);
    if (!m_clipboardFull)
        return std::nullopt;
    return m_clipboard;
}

namespace {

void Post(RawInput::Kind kind, POINT pt, int button = 0, int wheel = 0)
{
    RawInput input;
    input.kind = kind;
    input.pt = pt;
    input.button = button;
    input.wheel = wheel;
    PostRawInput(input);
}

void PostKey(RawInput::Kind kind, UINT key)
{
    RawInput input;
    input.kind = kind;
    input.key = key;
    PostRawInput(input);
}

}  // namespace

void HeadlessDisplay::MouseMove(POINT screen)
{
    Post(RawInput::Kind::MouseMove, screen);
}

void HeadlessDisplay::MouseDown(POINT screen, int button)
{
    // The pointer is moved to the point first, as a real mouse would be, so a press never comes
    // from a place the pointer has not reached. A Click therefore posts four inputs: move, down,
    // move, up.
    Post(RawInput::Kind::MouseMove, screen);
    Post(RawInput::Kind::MouseDown, screen, button);
}

void HeadlessDisplay::MouseUp(POINT screen, int button)
{
    Post(RawInput::Kind::MouseMove, screen);
    Post(RawInput::Kind::MouseUp, screen, button);
}

void HeadlessDisplay::Click(POINT screen, int button)
{
    MouseDown(screen, button);
    MouseUp(screen, button);
}

void HeadlessDisplay::Wheel(POINT screen, int delta)
{
    Post(RawInput::Kind::MouseMove, screen);
    Post(RawInput::Kind::Wheel, screen, 0, delta);
}

void HeadlessDisplay::KeyDown(UINT vk)
{
    PostKey(RawInput::Kind::KeyDown, vk);
}

void HeadlessDisplay::KeyUp(UINT vk)
{
    PostKey(RawInput::Kind::KeyUp, vk);
}

void HeadlessDisplay::Key(UINT vk)
{
    KeyDown(vk);
    KeyUp(vk);
}

void HeadlessDisplay::Type(const char* text)
{
    const std::string_view all(text ? text : "");
    // Judged once for the whole text, not per character: the bytes C3 A9 alone are one UTF-8
    // character, but a stray E9 after them makes all three read as code page 1252.
    const bool utf8 = IsValidUtf8(all);
    for (std::size_t at = 0; at < all.size();) {
        const Utf8Char ch = ShownChar(all.substr(at), utf8);
        PostKey(RawInput::Kind::Char, UINT(ch.codePoint));
        // Advances by the bytes the character took, two for C3 A9; a size of 0 would never end the
        // loop.
        at += std::size_t(ch.size);
    }
}

void HeadlessDisplay::SwitchAway()
{
    RawInput input;
    input.kind = RawInput::Kind::Deactivate;
    input.window = GetForegroundWindow();
    // With no foreground window there is nothing to take the input from, and nothing is posted.
    if (input.window)
        PostRawInput(input);
}

void HeadlessDisplay::SwitchBack(HWND window)
{
    RawInput input;
    input.kind = RawInput::Kind::Activate;
    input.window = window;
    PostRawInput(input);
}

void HeadlessDisplay::CloseFromDesktop(HWND window)
{
    RawInput input;
    input.kind = RawInput::Kind::Close;
    input.window = window;
    PostRawInput(input);
}

// Gives an answer for every box, so the caller never has to run one itself.
std::optional<int> HeadlessDisplay::AnswerMessageBox(HWND, const char* text, const char* caption, UINT type)
{
    HeadlessBox box{CString(text), CString(caption), type, 0, false};
    // Copied under the lock but called after it is released, so the handler may call Boxes or
    // QueueBoxAnswer without deadlock.
    std::function<void(const HeadlessBox&)> report;
    {
        std::lock_guard lock(m_mutex);
        // Only the front answer is tried. With IDYES then IDOK queued, an OK-only box is
        // unexpected and takes neither; a Yes/No box after it gets IDYES.
        if (!m_answers.empty() && IsMessageBoxAnswer(type, m_answers.front())) {
            box.answer = m_answers.front();
            box.expected = true;
            m_answers.pop_front();
        } else {
            // A queued answer that does not fit stays queued: the box it was meant for may follow.
            box.answer = MessageBoxEscapeAnswer(type);
            report = m_unexpected;
        }
        // Recorded before the handler runs, which therefore already finds this box in Boxes.
        m_boxes.push_back(box);
    }
    if (!box.expected) {
        fprintf(stderr, "kestrin: unexpected message box \"%s\": %s\n", box.caption.c_str(), box.text.c_str());
        if (report)
            report(box);
    }
    return box.answer;
}

int HeadlessDisplay::OpenDocument(const char* target)
{
    std::lock_guard lock(m_mutex);
    m_documents.emplace_back(target);
    // The target is recorded even when this is a failure status, which stays in force until
    // SetOpenerResult or ResetRecords changes it.
    return m_openerResult;
}

void HeadlessDisplay::SetOpenerResult(int status)
{
    std::lock_guard lock(m_mutex);
    m_openerResult = status;
}

void HeadlessDisplay::QueueBoxAnswer(int answer)
{
    std::lock_guard lock(m_mutex);
    m_answers.push_back(answer);
}

// A count above 0 at the end of a test means that expected boxes never came.
size_t HeadlessDisplay::QueuedBoxAnswers() const
{
    std::lock_guard lock(m_mutex);
    return m_answers.size();
}

std::vector<HeadlessBox> HeadlessDisplay::Boxes() const
{
    std::lock_guard lock(m_mutex);
    return m_boxes;
}

void HeadlessDisplay::SetUnexpectedBoxHandler(std::function<void(const HeadlessBox&)> handler)
{
    std::lock_guard lock(m_mutex);
    m_unexpected = std::move(handler);
}

// The handler for unexpected boxes, the surfaces and their images, the cursor and the clipboard
// survive a reset.
void HeadlessDisplay::ResetRecords()
{
    std::lock_guard lock(m_mutex);
    m_answers.clear();
    m_boxes.clear();
    m_documents.clear();
    m_openerResult = 0;
}

std::vector<CString> HeadlessDisplay::OpenedDocuments() const
{
    std::lock_guard lock(m_mutex);
    return m_documents;
}

// A copy, so the caller can walk it while windows come and go; it does not follow later changes.
std::map<HWND, HeadlessDisplay::Surface> HeadlessDisplay::Surfaces() const
{
    std::lock_guard lock(m_mutex);
    return m_surfaces;
}
