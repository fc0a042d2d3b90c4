// GlyphBatch: the deferred text of one paint. While a batch is active on a thread, cached glyph
// fonts draw each text's glyphs only when the next text arrives (after that text's background),
// so overhanging glyph parts stay visible over the following cell; everything still pending is
// drawn when the batch ends or is flushed. With no batch active, text is drawn at once.
//
//     GlyphBatch batch;
//     for (cell ...) font.DrawText(image, x, y, text, fg, bg, FALSE);
//     batch.Flush();   // or let it go out of scope
//     image.Draw(...);
//
// The batch copies the text; an image or font that goes away while text for it is pending
// drops (image) or draws (font) that text first, so nothing is drawn into freed memory.
#pragma once

#include "base/String.h"

#include <optional>

class GlyphFont;
class RgbImage;

class GlyphBatch {
public:
    GlyphBatch();
    ~GlyphBatch();
    GlyphBatch(const GlyphBatch&) = delete;
    GlyphBatch& operator=(const GlyphBatch&) = delete;

    // Draws the pending text, if any.
    void Flush();

    // The innermost active batch of the calling thread, or null.
    static GlyphBatch* Current();

    // For GlyphFont: draws what is pending, then makes this text pending.
    void Defer(const GlyphFont& font, RgbImage& image, int x, int y, const CString& text, COLORREF colour);

    // For RgbImage and GlyphFont: keep the pending text of every active batch of the thread
    // consistent with an object that is about to be used or freed.
    static void FlushImage(const RgbImage* image);
    static void ForgetImage(const RgbImage* image);
    static void FlushFont(const GlyphFont* font);

private:
    struct Pending {
        const GlyphFont* font;
        RgbImage* image;
        int x, y;
        CString text;
        COLORREF colour;
    };

    std::optional<Pending> m_pending;
    GlyphBatch* m_outer;
};
