// Message boxes in headless mode: answers from a queue, records of what was shown, and
// unexpected boxes reported instead of hanging.
#include "Framework.h"
#include "display/headless/HeadlessDisplay.h"
#include "support/HeadlessBoxes.h"

#include <gtest/gtest.h>
#include <gtest/gtest-spi.h>

namespace {

TEST(MessageBoxTest, BoxesTakeQueuedAnswersAndRecordWhatTheyShowed)
{
    HeadlessBoxes boxes;
    // Answers are taken in the order they are queued: Yes for the first box, No for the second.
    boxes.ExpectBox(IDYES);
    boxes.ExpectBox(IDNO);
    EXPECT_EQ(MessageBox(nullptr, "Would you like to view the tutorial now?", "Welcome to Kestrin. But first...",
                         MB_YESNO | MB_ICONQUESTION),
              IDYES);
    EXPECT_EQ(MessageBox(nullptr, "Do you consider yourself to be knowledgeable?", "Are you an expert?",
                         MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2),
              IDNO);
    const auto shown = boxes.Shown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].caption, "Welcome to Kestrin. But first...");
    EXPECT_EQ(shown[0].text, "Would you like to view the tutorial now?");
    // The type packs buttons, icon and default button into one value, so each part is masked out
    // before it is compared.
    EXPECT_EQ(shown[1].type & MB_ICONMASK, UINT(MB_ICONQUESTION));
    EXPECT_EQ(shown[1].type & MB_DEFMASK, UINT(MB_DEFBUTTON2));
    EXPECT_TRUE(shown[1].expected);
    EXPECT_TRUE(boxes.Unexpected().empty());
}

TEST(MessageBoxTest, UnexpectedBoxFailsTheTestWithItsTextAndClosesAsWithEscape)
{
    int answer = 0;
    // The HeadlessBoxes object lives inside the statement so that a failure reported as late as
    // its destructor is still caught.
    EXPECT_NONFATAL_FAILURE(
        {
            HeadlessBoxes boxes;
            answer = MessageBox(nullptr, "Windows sockets initialization failed.", "Kestrin", MB_OK);
        },
        "Windows sockets initialization failed.");
    // A box with a lone OK answers IDOK to Escape.
    EXPECT_EQ(answer, IDOK);
}

TEST(MessageBoxTest, AnswerThatIsNotOneOfTheButtonsIsUnexpected)
{
    HeadlessDisplay* display = HeadlessDisplay::Active();
    ASSERT_NE(display, nullptr);
    // The display is used directly here, so the unexpected box can be examined as a record.
    display->ResetRecords();
    display->QueueBoxAnswer(IDYES);
    // Yes is not a button of an OK and Cancel box, so the box closes as with Escape.
    EXPECT_EQ(MessageBox(nullptr, "Sure?", "Question", MB_OKCANCEL), IDCANCEL);
    ASSERT_EQ(display->Boxes().size(), 1u);
    EXPECT_FALSE(display->Boxes()[0].expected);
    EXPECT_EQ(display->QueuedBoxAnswers(), 1u);  // kept for the box it was meant for
    // The unused answer must not reach a later test's box.
    display->ResetRecords();
}

TEST(MessageBoxTest, EscapeAnswersFollowTheButtons)
{
    struct Case {
        UINT type;
        int escape;
    };
    for (Case c : {Case{MB_OK, IDOK}, Case{MB_OKCANCEL, IDCANCEL}, Case{MB_YESNO, IDNO}, Case{MB_YESNOCANCEL, IDCANCEL},
                   Case{MB_RETRYCANCEL, IDCANCEL}, Case{MB_ABORTRETRYIGNORE, IDABORT}}) {
        EXPECT_EQ(MessageBoxEscapeAnswer(c.type), c.escape) << c.type;
        // Whatever Escape gives must itself be a button of the box: IDNO for Yes and No, IDABORT
        // for Abort, Retry and Ignore.
        EXPECT_TRUE(IsMessageBoxAnswer(c.type, c.escape)) << c.type;
    }
    EXPECT_FALSE(IsMessageBoxAnswer(MB_YESNO, IDOK));
}

TEST(MessageBoxTest, ExpectedBoxThatNeverCameFailsTheTest)
{
    // The leftover answer is noticed when the HeadlessBoxes object goes out of scope.
    EXPECT_NONFATAL_FAILURE(
        {
            HeadlessBoxes boxes;
            boxes.ExpectBox(IDOK);
        },
        "never shown");
}

}  // namespace
