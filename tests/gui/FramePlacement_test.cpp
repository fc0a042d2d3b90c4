// The kestrin program's main frame where the settings put it at the screen's edge (or a monitor
// that is gone): its title bar, ours or the window manager's, stays on the screen, so that the
// user can take it by the pointer and move the frame.
// Bare and under a window manager.
#include "Framework.h"
#include "support/XInput.h"
#include "tests/gui/KestrinOnX.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

constexpr int kWidth = 700, kHeight = 500;

struct SavedPlace {
    const char* name;
    int left;
    int top;
};

void PrintTo(const SavedPlace& place, std::ostream* out)
{
    *out << place.name;
}

const SavedPlace kPlaces[] = {
    {"AtTheCorner", 0, 0},
    {"AboveTheScreen", 30, -2000},
};

std::string Windows(const std::string& display, int pid)
{
    std::string out;
    for (const XTopWindow& w : XProcessWindows(display, pid))
        out += "\"" + w.title + "\" " + std::to_string(w.x) + "," + std::to_string(w.y) + " " + std::to_string(w.width) + "x" +
               std::to_string(w.height) + (w.mapped ? " shown" : "") + (w.framed ? " framed" : "") + "; ";
    return out;
}

class FramePlacementGuiTest : public ::testing::TestWithParam<std::tuple<bool, SavedPlace>> {
protected:
    static bool Managed() { return std::get<0>(GetParam()); }
    static const SavedPlace& Place() { return std::get<1>(GetParam()); }
};

TEST_P(FramePlacementGuiTest, TheTitleBarIsOnTheScreenAndMovesTheFrame)
{
    if (const std::string missing = KestrinOnX::Missing(Managed()); !missing.empty())
        GTEST_SKIP() << missing << "; gui test skipped";
    KestrinOnX kestrin;
    const std::string positions = "[HKEY_CURRENT_USER\\Software\\Orvanne\\Kestrin\\Positions]\n\"Left\"=" + KestrinOnX::Dword(Place().left) +
                                  "\n\"Top\"=" + KestrinOnX::Dword(Place().top) + "\n\"Width\"=" + KestrinOnX::Dword(kWidth) +
                                  "\n\"Height\"=" + KestrinOnX::Dword(kHeight) + "\n\n";
    ASSERT_TRUE(kestrin.Launch(Managed(), KestrinOnX::Settings(positions)));

    auto frameWindow = [&]() -> std::optional<XTopWindow> {
        for (const XTopWindow& w : XProcessWindows(kestrin.Name(), kestrin.Pid()))
            if (w.mapped && w.width == kWidth && w.height == kHeight && w.title == "Kestrin" && (!Managed() || w.framed))
                return w;
        return std::nullopt;
    };
    std::optional<XTopWindow> frame;
    // Shown and settled: the same place twice in a row.
    std::optional<XTopWindow> last;
    ASSERT_TRUE(KestrinOnX::WaitUntil(std::chrono::seconds(60), [&] {
        last = frame;
        frame = frameWindow();
        return frame && last && frame->x == last->x && frame->y == last->y;
    })) << "the frame did not show; the program's windows: " << Windows(kestrin.Name(), kestrin.Pid());

    // The whole title bar on the screen: the manager's above the window, or our own in it.
    const int barTop = frame->y - frame->frameTop, barLeft = frame->x - frame->frameLeft;
    EXPECT_GE(barTop, 0) << "the frame is at " << frame->x << "," << frame->y;
    EXPECT_GE(barLeft, 0) << "the frame is at " << frame->x << "," << frame->y;
    const POINT bar = Managed() ? POINT{frame->x + 200, frame->y - frame->frameTop / 2} : POINT{frame->x + 200, frame->y + 8};
    ASSERT_TRUE(XDrag(kestrin.Name(), bar.x, bar.y, bar.x + 150, bar.y + 100)) << "the X test extension (libXtst) is missing";
    std::optional<XTopWindow> moved;
    EXPECT_TRUE(KestrinOnX::WaitUntil(std::chrono::seconds(20), [&] {
        moved = frameWindow();
        return moved && moved->x >= frame->x + 120 && moved->y >= frame->y + 80;
    })) << "the frame did not follow its title bar from " << frame->x << "," << frame->y;
}

INSTANTIATE_TEST_SUITE_P(Desktops, FramePlacementGuiTest, ::testing::Combine(::testing::Values(false, true), ::testing::ValuesIn(kPlaces)),
                         [](const ::testing::TestParamInfo<std::tuple<bool, SavedPlace>>& info) {
                             return std::string(std::get<0>(info.param) ? "UnderOpenbox" : "Bare") + std::get<1>(info.param).name;
                         });

}  // namespace
