/*
 * Checks that ShowLastError shows the current error's text in one information box.
 */
#include "core/Utilities.h"

#include "base/LastError.h"

#include "support/HeadlessBoxes.h"
#include "ui/MessageBox.h"

#include <gtest/gtest.h>

namespace {

TEST(ShowLastError, ShowsTheTextOfTheLastError)
{
    HeadlessBoxes boxes;
    boxes.ExpectBox(IDOK);
    SetLastError(ERROR_FILE_NOT_FOUND);
    const CString expected = GetErrorText(ERROR_FILE_NOT_FOUND);
    // Set again, so the box doesn't depend on what GetErrorText left behind.
    SetLastError(ERROR_FILE_NOT_FOUND);
    ShowLastError();
    auto shown = boxes.Shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, "GetLastError");
    EXPECT_EQ(shown[0].text, expected);
    // Keeps two empty texts from passing as equal.
    EXPECT_FALSE(expected.IsEmpty());
    EXPECT_EQ(shown[0].type & MB_ICONMASK, UINT(MB_ICONINFORMATION));
}

}  // namespace
