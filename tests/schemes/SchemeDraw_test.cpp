/*
 * Checks the exact pixels a scheme paints, and what its sounds and links do when set off. The
 * tests of drawn items add them to a CScheme, list by name the ones to paint in its draw order,
 * draw into a small RgbImage and compare colours. Draw takes the pane's size apart from the
 * target, so placements are worked out against the pane whatever part of it the target covers. The
 * sound and link tests paint nothing; they read back what the null audio device, the headless
 * display and the expected message boxes recorded.
 */
#include "schemes/Scheme.h"

#include "display/headless/HeadlessDisplay.h"
#include "media/NullAudio.h"
#include "schemes/SchemeFadebox.h"
#include "schemes/SchemeHotspot.h"
#include "schemes/SchemeImage.h"
#include "schemes/SchemePictures.h"
#include "schemes/SchemeSound.h"
#include "schemes/SchemeURL.h"
#include "support/HeadlessBoxes.h"
#include "support/WaveImage.h"
#include "ui/MessageBox.h"
#include "windows/RgbImage.h"

#include <gtest/gtest.h>

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);

TEST(SchemeDraw, TheBackgroundFillsEveryPixel)
{
    CScheme scheme;
    scheme.SetBackgroundColour(RGB(1, 2, 3));
    RgbImage target(5, 4);
    scheme.Draw(target, nullptr, FALSE, 5, 4, 0, 0);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(target.GetPixel(x, y), RGB(1, 2, 3));
}

// The box runs from (2, 1) to the pane's far corner less 2 and 1. In the 8 x 6 pane that is 8 - 2
// = 6 and 6 - 1 = 5, and the far edges are exclusive: (5, 4) is the last pixel blended, while (6,
// 1) and (2, 5) stay black.
TEST(SchemeDraw, AFadeBoxBlendsItsColourAtItsOpacity)
{
    CScheme scheme;
    scheme.SetBackgroundColour(kBlack);
    auto* fade = new CSchemeFadebox("f", &scheme);
    fade->GetTopLeft() = At(2, 1);
    fade->GetBottomRight() = CSchemePlacement(-2, 256, 0, -1, 0, 256);
    scheme.AddItem(fade);
    scheme.GetDrawOrder().Add("f");
    // Colour and opacity are still those of a new box here, so this also pins the defaults: white
    // at about an eighth, 31 of 255 over black.
    EXPECT_EQ(PixelAfterDraw(scheme, 2, 1), RGB(31, 31, 31));
    EXPECT_EQ(PixelAfterDraw(scheme, 5, 4), RGB(31, 31, 31));
    EXPECT_EQ(PixelAfterDraw(scheme, 1, 1), kBlack);
    EXPECT_EQ(PixelAfterDraw(scheme, 6, 1), kBlack);
    EXPECT_EQ(PixelAfterDraw(scheme, 2, 5), kBlack);
    // Opacity counts to 256, not 255; at 256 the box's colour replaces what is below it entirely.
    fade->SetOpacity(256);
    EXPECT_EQ(PixelAfterDraw(scheme, 3, 3), RGB(255, 255, 255));
}

TEST(SchemeDraw, AnImageOfItsPlacedSizeIsDrawnAsItIsOtherwiseScaled)
{
    CScheme scheme;
    const AlphaImage picture = Picture(2, 1, {RGB(200, 0, 0), RGB(0, 0, 200)});
    AddImage(scheme, "exact", picture, At(1, 1), At(3, 2));
    // From x 1 to 4 makes three pixels for a picture two wide, so this one has to be scaled, while
    // "exact" gets the two by one it already has.
    AddImage(scheme, "wider", picture, At(1, 3), At(4, 4));
    scheme.GetDrawOrder().Add("exact");
    scheme.GetDrawOrder().Add("wider");
    EXPECT_EQ(PixelAfterDraw(scheme, 1, 1), RGB(200, 0, 0));
    EXPECT_EQ(PixelAfterDraw(scheme, 2, 1), RGB(0, 0, 200));
    EXPECT_EQ(PixelAfterDraw(scheme, 1, 3), RGB(200, 0, 0));
    // The middle of three covers half of each source pixel.
    EXPECT_EQ(PixelAfterDraw(scheme, 2, 3), RGB(100, 0, 100));
    EXPECT_EQ(PixelAfterDraw(scheme, 3, 3), RGB(0, 0, 200));
}

// Covers the placements that give no visible pixel: ending where the pane starts, starting where
// it ends, corners the wrong way round, and a width of zero. The pane is black and the pictures
// red, so a single stray pixel shows.
TEST(SchemeDraw, ImagesOutsideTheTargetOrWithoutAreaDrawNothing)
{
    CScheme scheme;
    scheme.SetBackgroundColour(kBlack);
    const AlphaImage red = Picture(1, 1, {RGB(255, 0, 0)});
    AddImage(scheme, "left", red, At(-3, 0), At(0, 6));
    AddImage(scheme, "right", red, At(8, 0), At(12, 6));
    AddImage(scheme, "inverted", red, At(5, 5), At(2, 2));
    AddImage(scheme, "empty", red, At(3, 3), At(3, 5));
    // A thousand times the pane: damage, not a skin; it must not be scaled.
    AddImage(scheme, "huge", red, At(0, 0), CSchemePlacement(0, 256000, 0, 0, 0, 256000));
    for (const char* name : {"left", "right", "inverted", "empty", "huge"})
        scheme.GetDrawOrder().Add(name);
    RgbImage target(8, 6);
    scheme.Draw(target, nullptr, FALSE, 8, 6, 0, 0);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(target.GetPixel(x, y), kBlack) << x << "," << y;
}

// Drawing only a part must give the same pixels as cutting it out of the whole, or a partial
// repaint would leave seams. The image hangs on the far corner: 8 - 3 = 5 and 6 - 3 = 3, so it
// covers (5, 3) to (6, 4).
TEST(SchemeDraw, APartOfThePaneIsDrawnWithNegativeOffsets)
{
    CScheme scheme;
    AddImage(scheme, "i", Picture(2, 2, {RGB(1, 0, 0), RGB(2, 0, 0), RGB(3, 0, 0), RGB(4, 0, 0)}),
             CSchemePlacement(-3, 256, 0, -3, 0, 256), CSchemePlacement(-1, 256, 0, -1, 0, 256));
    scheme.GetDrawOrder().Add("i");
    RgbImage whole(8, 6);
    scheme.Draw(whole, nullptr, FALSE, 8, 6, 0, 0);
    RgbImage part(3, 3);
    // The pane's size stays 8 x 6 although the target is 3 x 3; the offsets move pane pixel (5, 3)
    // to the target's (0, 0).
    scheme.Draw(part, nullptr, FALSE, 8, 6, -5, -3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(part.GetPixel(x, y), whole.GetPixel(x + 5, y + 3)) << x << "," << y;
    // Guards against both drawings being equally blank: (1, 1) is pane pixel (6, 4), the picture's
    // last pixel.
    EXPECT_EQ(part.GetPixel(1, 1), RGB(4, 0, 0));
}

TEST(SchemeDraw, AHotSpotShowsTheImageOfItsState)
{
    constexpr COLORREF kWhite = RGB(255, 255, 255), kBlue = RGB(0, 0, 255);
    CScheme scheme;
    AddImage(scheme, "normal", Picture(1, 1, {kBlack}), At(0, 0), At(1, 1));
    AddImage(scheme, "down", Picture(1, 1, {kBlue}), At(0, 0), At(1, 1));
    auto* hotspot = new CSchemeHotspot("h", &scheme);
    scheme.AddItem(hotspot);
    hotspot->SetImage(0, "normal");
    hotspot->SetImage(2, "down");
    // Only the hot spot is in the draw order. Its images are items as well, but are painted just
    // through it; otherwise "normal" would show in every state.
    scheme.GetDrawOrder().Add("h");
    auto pixel = [&](const CSchemeHotspot* hover, BOOL down) {
        RgbImage target(2, 2);
        scheme.Draw(target, hover, down, 2, 2, 0, 0);
        return target.GetPixel(0, 0);
    };
    EXPECT_EQ(pixel(nullptr, FALSE), kBlack);
    // The button being down counts only together with a hot spot under the mouse.
    EXPECT_EQ(pixel(nullptr, TRUE), kBlack);
    // No mouse-over image: nothing, not the normal one.
    EXPECT_EQ(pixel(hotspot, FALSE), kWhite);
    EXPECT_EQ(pixel(hotspot, TRUE), kBlue);
}

TEST(SchemeSound, PlaysFromMemoryWithoutWaiting)
{
    // The cast to a reference throws if another kind of device was selected, which ends the test
    // before anything is played.
    NullAudio& audio = dynamic_cast<NullAudio&>(SelectAudioDevice("null"));
    // 8000 * 5 frames at 8000 a second last five seconds, long enough for a blocking play to
    // matter.
    const std::vector<unsigned char> wave = MakeWave(1, 8000, 8, 8000 * 5);
    CScheme scheme;
    CSchemeSound sound(wave.data(), DWORD(wave.size()), "five seconds", &scheme);
    sound.Play();
    const std::vector<PlayedSound> played = audio.Played();
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].source, SoundSource::Memory);
    EXPECT_FALSE(played[0].waited);
    audio.Clear();
}

TEST(SchemeURL, OnlyWebAndFtpAddressesOpen)
{
    HeadlessBoxes boxes;
    CScheme scheme;
    CSchemeURL url("u", &scheme);
    for (const char* address : {"http://kestrin.example/", "ftp://files.example/"}) {
        url.SetAddress(address);
        url.Run(nullptr);
    }
    EXPECT_EQ(HeadlessDisplay::Active()->OpenedDocuments(),
              (std::vector<CString>{"http://kestrin.example/", "ftp://files.example/"}));

    for (const char* address : {"HTTP://kestrin.example/", "www.kestrin.example", "file:///etc/passwd"}) {
        // One answer is queued before each Run, as each refused address opens one box.
        boxes.ExpectBox(IDOK);
        url.SetAddress(address);
        url.Run(nullptr);
    }
    // Still the two from the first loop: a refused address must not reach the opener at all.
    EXPECT_EQ(HeadlessDisplay::Active()->OpenedDocuments().size(), 2u);
    ASSERT_EQ(boxes.Shown().size(), 3u);
    EXPECT_EQ(boxes.Shown()[0].caption, "URL Error");
    EXPECT_EQ(boxes.Shown()[0].text, "There was a problem executing the URL you clicked on.\n\nIt is not a valid URL - "
                                     "you must include the http:// at the beginning.");
}

TEST(SchemeURL, AnAddressTheBrowserCannotOpenIsReported)
{
    HeadlessBoxes boxes;
    boxes.ExpectBox(IDOK);
    // The address passes the prefix check, so the failure can come only from the opener's result.
    // The box then has the text about the browser, not the one about an invalid URL.
    HeadlessDisplay::Active()->SetOpenerResult(4);
    CScheme scheme;
    CSchemeURL url("u", &scheme);
    url.SetAddress("http://kestrin.example/");
    url.Run(nullptr);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].caption, "URL Error");
    EXPECT_EQ(boxes.Shown()[0].text, "There was a problem executing the URL you clicked on.\n\nCheck your web browser is "
                                     "set up correctly; you should be able to type a URL into the Run box (from the "
                                     "Windows Start menu) and have it load.");
}

}  // namespace
