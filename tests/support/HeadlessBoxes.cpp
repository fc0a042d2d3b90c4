/*
 * Ties message boxes on the active headless display to one test: the constructor clears the
 * display's records and installs a failing handler, the queries read those records back, and the
 * destructor fails the test for leftover answers before it removes the handler.
 */
#include "support/HeadlessBoxes.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

HeadlessDisplay* ActiveHeadless()
{
    HeadlessDisplay* display = HeadlessDisplay::Active();
    // Ends the process rather than returning null, because the methods of HeadlessBoxes use
    // m_display without a check.
    if (!display) {
        ADD_FAILURE() << "message-box tests need the headless display (KESTRIN_DISPLAY=headless)";
        std::abort();
    }
    return display;
}

}  // namespace

HeadlessBoxes::HeadlessBoxes() : m_display(ActiveHeadless())
{
    m_display->ResetRecords();
    m_display->SetUnexpectedBoxHandler([](const HeadlessBox& box) {
        ADD_FAILURE() << "unexpected message box \"" << box.caption.c_str() << "\": " << box.text.c_str();
    });
}

HeadlessBoxes::~HeadlessBoxes()
{
    if (size_t left = m_display->QueuedBoxAnswers())
        ADD_FAILURE() << left << " expected message box(es) never shown";
    m_display->SetUnexpectedBoxHandler(nullptr);
    m_display->ResetRecords();
}

void HeadlessBoxes::ExpectBox(int answer)
{
    m_display->QueueBoxAnswer(answer);
}

std::vector<HeadlessBox> HeadlessBoxes::Shown() const
{
    return m_display->Boxes();
}

std::vector<HeadlessBox> HeadlessBoxes::Unexpected() const
{
    std::vector<HeadlessBox> out;
    for (const HeadlessBox& box : m_display->Boxes()) {
        if (!box.expected)
            out.push_back(box);
    }
    return out;
}
