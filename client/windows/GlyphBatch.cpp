/*
 * Holds back one text per batch and draws it when the next one arrives or the batch ends. Active
 * batches form a per-thread chain through m_outer, so they must end in the reverse order of their
 * creation.
 */
#include "windows/GlyphBatch.h"

#include "windows/GlyphFont.h"

namespace {

thread_local GlyphBatch* t_current = nullptr;

}  // namespace

GlyphBatch::GlyphBatch() : m_outer(t_current) { t_current = this; }

GlyphBatch::~GlyphBatch()
{
    Flush();
    t_current = m_outer;
}

GlyphBatch* GlyphBatch::Current() { return t_current; }

void GlyphBatch::Flush()
{
    if (!m_pending)
        return;
    // Taken out first: drawing must not find it pending again.
    Pending p = std::move(*m_pending);
    m_pending.reset();
    p.font->DrawGlyphs(*p.image, p.x, p.y, p.text, p.colour);
}

void GlyphBatch::Defer(const GlyphFont& font, RgbImage& image, int x, int y, const CString& text, COLORREF colour)
{
    Flush();
    m_pending = Pending{&font, &image, x, y, text, colour};
}

void GlyphBatch::FlushImage(const RgbImage* image)
{
    // Outer batches are searched as well, since each can hold its own pending text for the same
    // image.
    for (GlyphBatch* b = t_current; b; b = b->m_outer)
        if (b->m_pending && b->m_pending->image == image)
            b->Flush();
}

void GlyphBatch::ForgetImage(const RgbImage* image)
{
    // Dropped rather than drawn: the image is going away, so its pixels no longer matter.
    for (GlyphBatch* b = t_current; b; b = b->m_outer)
        if (b->m_pending && b->m_pending->image == image)
            b->m_pending.reset();
}

void GlyphBatch::FlushFont(const GlyphFont* font)
{
    for (GlyphBatch* b = t_current; b; b = b->m_outer)
        if (b->m_pending && b->m_pending->font == font)
            b->Flush();
}
