// Message boxes in core tests: answers are queued on the headless display and
// every box shown is checked; an unexpected one fails the test.
#pragma once

#include "display/headless/HeadlessDisplay.h"
#include "ui/MessageBox.h"

#include <gtest/gtest.h>

class BoxCheck {
public:
    BoxCheck()
    {
        m_display = HeadlessDisplay::Active();
        if (m_display == nullptr) {
            ADD_FAILURE() << "headless display is not active";
            return;
        }
        m_display->ResetRecords();
        m_display->SetUnexpectedBoxHandler(
            [](const HeadlessBox& box) { ADD_FAILURE() << "unexpected box: " << box.text.c_str(); });
    }
    ~BoxCheck()
    {
        if (m_display == nullptr)
            return;
        EXPECT_EQ(m_display->QueuedBoxAnswers(), 0u) << "an expected box was not shown";
        m_display->SetUnexpectedBoxHandler(nullptr);
        m_display->ResetRecords();
    }

    void Expect(int answer = IDOK, int count = 1)
    {
        if (m_display)
            for (int i = 0; i < count; ++i)
                m_display->QueueBoxAnswer(answer);
    }
    std::vector<HeadlessBox> Shown() const { return m_display ? m_display->Boxes() : std::vector<HeadlessBox>(); }

private:
    HeadlessDisplay* m_display = nullptr;
};
