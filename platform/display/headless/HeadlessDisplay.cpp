#include "display/headless/HeadlessDisplay.h"

#include "ui/MessageBox.h"

#include <cstdio>

HeadlessDisplay* HeadlessDisplay::Active()
{
    return dynamic_cast<HeadlessDisplay*>(&GetDisplay());
}

void HeadlessDisplay::CreateSurface(HWND window, const RECT& rect)
{
    std::lock_guard lock(m_mutex);
    m_surfaces[window] = Surface{rect, false};
}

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
}

std::optional<int> HeadlessDisplay::AnswerMessageBox(HWND, const char* text, const char* caption, UINT type)
{
    HeadlessBox box{CString(text), CString(caption), type, 0, false};
    std::function<void(const HeadlessBox&)> report;
    {
        std::lock_guard lock(m_mutex);
        if (!m_answers.empty() && IsMessageBoxAnswer(type, m_answers.front())) {
            box.answer = m_answers.front();
            box.expected = true;
            m_answers.pop_front();
        } else {
            // A queued answer that does not fit stays queued: the box it was meant for may follow.
            box.answer = MessageBoxEscapeAnswer(type);
            report = m_unexpected;
        }
        m_boxes.push_back(box);
    }
    if (!box.expected) {
        fprintf(stderr, "kestrin: unexpected message box \"%s\": %s\n", box.caption.c_str(), box.text.c_str());
        if (report)
            report(box);
    }
    return box.answer;
}

void HeadlessDisplay::OpenDocument(const char* path)
{
    std::lock_guard lock(m_mutex);
    m_documents.emplace_back(path);
}

void HeadlessDisplay::QueueBoxAnswer(int answer)
{
    std::lock_guard lock(m_mutex);
    m_answers.push_back(answer);
}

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

void HeadlessDisplay::ResetRecords()
{
    std::lock_guard lock(m_mutex);
    m_answers.clear();
    m_boxes.clear();
    m_documents.clear();
}

std::vector<CString> HeadlessDisplay::OpenedDocuments() const
{
    std::lock_guard lock(m_mutex);
    return m_documents;
}

std::map<HWND, HeadlessDisplay::Surface> HeadlessDisplay::Surfaces() const
{
    std::lock_guard lock(m_mutex);
    return m_surfaces;
}
