// An edit's colours: the system's unless its parent, or the edit itself when the parent hands
// the question back, answers WM_CTLCOLOREDIT with a brush and a text colour.
#include "Framework.h"
#include "display/headless/HeadlessDisplay.h"
#include "support/Pump.h"
#include "support/SurfaceCheck.h"
#include "ui/ControlLook.h"

#include <gtest/gtest.h>

namespace {

// Creates edits in a plain parent window, lets them paint and counts pixels of known colours in a
// snapshot of that parent. The parent gives no colours of its own, so the question comes back to
// the edit as OCM_CTLCOLOREDIT, which ColouredEdit answers and a plain CEdit does not.
const COLORREF kBack = RGB(10, 20, 120), kInk = RGB(250, 240, 0);

// An edit that answers for itself when its parent hands the question back.
class ColouredEdit : public CEdit {
public:
    int asked = 0;

protected:
    LRESULT OnColours(WPARAM hdc, LPARAM)
    {
        // Counts the questions, so a test can tell an edit that was never asked from one whose
        // answer was ignored.
        ++asked;
        // The text colour is set on the context, while the background travels back as the returned
        // brush handle.
        if (CDC* dc = CDC::FromHandle(reinterpret_cast<HDC>(hdc)))
            dc->SetTextColor(kInk);
        return reinterpret_cast<LRESULT>(static_cast<HBRUSH>(m_brush));
    }
    DECLARE_MESSAGE_MAP()

private:
    // A member because the caller uses the handle after OnColours has returned; a local brush
    // would be gone by then.
    CBrush m_brush{kBack};
};

BEGIN_MESSAGE_MAP(ColouredEdit, CEdit)
    ON_MESSAGE(OCM_CTLCOLOREDIT, OnColours)
END_MESSAGE_MAP()

class EditColoursTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PumpPending();
        ASSERT_TRUE(parent.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, RECT{0, 0, 300, 60}, nullptr, 0));
    }
    void TearDown() override { parent.DestroyWindow(); }

    // The text must be set and the paint messages run before the snapshot, or it would show the
    // window as it was before.
    Surface Shot(CEdit& edit)
    {
        edit.SetWindowText("WWWWWWWW MMMMMMMM");
        edit.Invalidate();
        PumpPending();
        return HeadlessDisplay::Active()->Snapshot(parent.m_hWnd);
    }

    CWnd parent;
};

TEST_F(EditColoursTest, AnEditAnsweringForItselfPaintsInItsColours)
{
    ColouredEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, RECT{0, 0, 300, 30}, &parent, 1));
    const Surface shot = Shot(edit);
    EXPECT_GT(edit.asked, 0);
    const RECT area{0, 0, 300, 30};
    // Of the 300 x 30 = 9000 pixels more than 5000 must be background, which leaves room for the
    // letters. No pixel may keep the system's field colour.
    EXPECT_GT(CountPixels(shot, kBack, area), 5000);
    EXPECT_GT(CountPixels(shot, kInk, area), 30);
    EXPECT_EQ(CountPixels(shot, Look::kField, area), 0);
}

TEST_F(EditColoursTest, WithoutAnAnswerTheSystemColoursStay)
{
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, RECT{0, 0, 300, 30}, &parent, 1));
    const Surface shot = Shot(edit);
    const RECT area{0, 0, 300, 30};
    EXPECT_GT(CountPixels(shot, Look::kField, area), 5000);
    EXPECT_EQ(CountPixels(shot, kBack, area), 0);
}

TEST_F(EditColoursTest, ADisabledEditAsksNothing)
{
    ColouredEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_DISABLED | ES_AUTOHSCROLL, RECT{0, 0, 300, 30}, &parent, 1));
    const Surface shot = Shot(edit);
    // The edit would answer if asked, so a count of 0 shows that the question was never put to it.
    EXPECT_EQ(edit.asked, 0);
    EXPECT_EQ(CountPixels(shot, kBack, RECT{0, 0, 300, 30}), 0);
}

}  // namespace
