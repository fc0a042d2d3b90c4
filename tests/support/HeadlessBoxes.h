// Message boxes in headless tests. While a HeadlessBoxes object lives, boxes take the answers
// queued with ExpectBox, in order; a box with no fitting answer fails the current test with its
// text at once, and an answer no box took fails it when the object goes.
//
//     HeadlessBoxes boxes;
//     boxes.ExpectBox(IDYES);
//     ... code that asks ...
//     EXPECT_EQ(boxes.Shown().at(0).caption, "Are you an expert?");
#pragma once

#include "display/headless/HeadlessDisplay.h"

#include <vector>

class HeadlessBoxes {
public:
    HeadlessBoxes();
    ~HeadlessBoxes();
    HeadlessBoxes(const HeadlessBoxes&) = delete;
    HeadlessBoxes& operator=(const HeadlessBoxes&) = delete;

    void ExpectBox(int answer);
    // Every box shown since the object was made, expected or not.
    std::vector<HeadlessBox> Shown() const;
    std::vector<HeadlessBox> Unexpected() const;

private:
    HeadlessDisplay* m_display;
};
