/*
 * Opens font files with FreeType, derives pixel metrics from their tables and renders glyphs to
 * 8-bit coverage on first use. FontFace::Get is the shared entry: it returns a face that is still
 * open for the same key or builds one, and keeps recently used ones alive. Three kinds of lock are
 * involved: one for the cache in Get, one for opening and closing faces, and one per face for
 * rendering. A face that can't be opened still works, with estimated metrics and empty glyphs.
 */
#include "gfx/FontFace.h"

#include "gfx/Cp1252Unicode.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include FT_SYNTHESIS_H

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <tuple>

namespace {

// Opening and closing faces goes through the one library; FreeType wants that serialised.
std::mutex& LibraryMutex()
{
    static auto* mutex = new std::mutex;  // used by faces released at exit
    return *mutex;
}

// Initialised on first use; a failure is remembered as null, and every face then takes the
// fallback path.
FT_Library Library()
{
    static FT_Library library = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0)
            l = nullptr;
        return l;
    }();
    return library;
}

// The small tolerance stops rounding noise from adding a row: 13.0000001 stays 13.
int CeilPixels(double v) { return int(std::ceil(v - 1e-6)); }

} // namespace

// A new FaceKey field has to go into both lists in the same place, or keys that differ only there
// would share one face.
bool operator<(const FaceKey& a, const FaceKey& b)
{
    return std::tie(a.file.path, a.file.index, a.file.syntheticBold, a.file.syntheticItalic, a.size64, a.cellHeight, a.mono) <
           std::tie(b.file.path, b.file.index, b.file.syntheticBold, b.file.syntheticItalic, b.size64, b.cellHeight, b.mono);
}

std::shared_ptr<FontFace> FontFace::Get(const FaceKey& key)
{
    static std::mutex mutex;
    static auto& faces = *new std::map<FaceKey, std::weak_ptr<FontFace>>;
    // Fonts are often made for one paint and dropped; the last few stay open for the next paint.
    // Both live to the end of the process, so no face closes while other statics go away.
    static auto& recent = *new std::deque<std::shared_ptr<FontFace>>;
    constexpr std::size_t kRecent = 32;

    std::lock_guard lock(mutex);
    // A key never seen and a face already closed look alike here: both give null. The face is then
    // built with the lock still held, so two threads can't open the same one twice.
    std::shared_ptr<FontFace> face = faces[key].lock();
    if (!face) {
        face = std::make_shared<FontFace>(key);
        faces[key] = face;
        // Dead entries are swept only when a face was added. The new entry survives because face
        // holds it.
        for (auto it = faces.begin(); it != faces.end();)
            it = it->second.expired() ? faces.erase(it) : std::next(it);
    }
    // Moves the face to the front, so the one dropped at the back is the least recently used. It
    // closes only if no font holds it any more.
    auto it = std::find(recent.begin(), recent.end(), face);
    if (it != recent.end())
        recent.erase(it);
    recent.push_front(face);
    if (recent.size() > kRecent)
        recent.pop_back();
    return face;
}

FontFace::FontFace(const FaceKey& key) : m_key(key)
{
    const double size = std::max(1, key.size64) / 64.0;
    if (!key.file.path.empty()) {
        std::lock_guard lock(LibraryMutex());
        FT_Face face = nullptr;
        if (Library() && FT_New_Face(Library(), key.file.path.c_str(), key.file.index, &face) == 0)
            m_face = face;
    }
    // At 72 dots per inch a point is a pixel, so the size passes through unchanged. If it is
    // refused, the face is closed and the fallback below applies.
    if (m_face && FT_Set_Char_Size(m_face, 0, std::max(64, key.size64), 72, 72) != 0) {
        std::lock_guard lock(LibraryMutex());
        FT_Done_Face(m_face);
        m_face = nullptr;
    }

    m_characterHeight = std::max(1, int(std::lround(size)));
    if (m_face) {
        const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(m_face, FT_SFNT_OS2));
        const double scale = size / m_face->units_per_EM;
        // Version 0xFFFF marks a missing OS/2 table. Without usable Windows values the general
        // ascender and descender serve, the latter negated because it is negative below the
        // baseline.
        const bool win = os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0;
        const double ascent = win ? os2->usWinAscent : m_face->ascender;
        const double descent = win ? os2->usWinDescent : -m_face->descender;
        m_cellRatio = (ascent + descent) / m_face->units_per_EM;
        m_ascent = CeilPixels(ascent * scale);
        m_descent = CeilPixels(descent * scale);
        // The gap between lines shrinks by whatever the Windows cell already adds: a gap of 100
        // units and a cell 60 units taller leave 40.
        const double lineGap = m_face->height - (m_face->ascender - m_face->descender);
        m_externalLeading = std::max(0, int(std::lround((lineGap - (ascent + descent - (m_face->ascender - m_face->descender))) * scale)));
        m_maxWidth = CeilPixels(m_face->max_advance_width * scale);
        m_fixedPitch = FT_IS_FIXED_WIDTH(m_face);
        m_lineThickness = std::max(1, int(std::lround(m_face->underline_thickness * scale)));
        // The font gives the line's centre, upwards positive; this is its top edge, downwards from
        // the baseline. A centre 3 pixels below with thickness 2 gives 2.
        m_underlineOffset = int(std::lround(-m_face->underline_position * scale - m_lineThickness / 2.0));
        m_strikeOffset = os2 && os2->version != 0xFFFF && os2->yStrikeoutPosition > 0
                             ? -int(std::lround(os2->yStrikeoutPosition * scale))
                             : -m_ascent / 3;
        m_averageWidth = os2 && os2->version != 0xFFFF && os2->xAvgCharWidth > 0 ? int(std::lround(os2->xAvgCharWidth * scale)) : 0;
    } else {
        m_ascent = CeilPixels(size * 0.9);
        m_descent = CeilPixels(size * 0.25);
        m_maxWidth = m_characterHeight;
        m_strikeOffset = -m_ascent / 3;
        m_underlineOffset = 1;
    }
    if (key.cellHeight > 0) {
        // A cell height asked for is the height the font reports.
        m_ascent = std::min(m_ascent, key.cellHeight);
        // Ascent and descent were each rounded up and may exceed the cell: 15 + 5 for a height of
        // 19 becomes 15 + 4.
        m_descent = key.cellHeight - m_ascent;
    }
    // Keeps the underline inside the cell, so it must follow the descent's adjustment. The inner
    // max keeps the upper bound from falling below 1, which std::clamp requires.
    m_underlineOffset = std::clamp(m_underlineOffset, 1, std::max(1, m_descent - m_lineThickness));
    // Left until the metrics are set, since measuring 'x' needs the sized face.
    if (m_averageWidth <= 0)
        m_averageWidth = m_face ? std::max(1, Advance('x')) : std::max(1, m_characterHeight / 2);
}

FontFace::~FontFace()
{
    // Unused slots are null, which delete accepts.
    for (auto& slot : m_glyphs)
        delete slot.load();
    if (m_face) {
        std::lock_guard lock(LibraryMutex());
        FT_Done_Face(m_face);
    }
}

// The first check takes no lock. Its acquire pairs with the release store below, so a thread that
// sees the pointer also sees the finished glyph. The reference lasts as long as the face.
const Glyph& FontFace::GetGlyph(BYTE ch)
{
    if (Glyph* g = m_glyphs[ch].load(std::memory_order_acquire))
        return *g;
    std::lock_guard lock(m_mutex);
    // Another thread may have rendered it while this one waited for the lock.
    if (Glyph* g = m_glyphs[ch].load(std::memory_order_relaxed))
        return *g;
    auto* g = new Glyph(Render(Cp1252ToUnicode(ch)));
    m_glyphs[ch].store(g, std::memory_order_release);
    return *g;
}

const Glyph& FontFace::GetCharGlyph(char32_t codePoint)
{
    // Characters that have a byte share its slot and are rendered once. This comes before the lock
    // because GetGlyph takes the same mutex.
    const int byte = UnicodeToCp1252(codePoint);
    if (byte >= 0)
        return GetGlyph(BYTE(byte));
    std::lock_guard lock(m_mutex);
    auto it = m_others.find(codePoint);
    if (it != m_others.end())
        return *it->second;
    if (m_others.size() < MaxKeptGlyphs)
        return *m_others.emplace(codePoint, std::make_unique<Glyph>(Render(codePoint))).first->second;
    // Once the map is full, glyphs are rendered anew each time. The slot is shared by all faces on
    // this thread, so the reference holds only until the next such call.
    thread_local Glyph scratch;
    scratch = Render(codePoint);
    return scratch;
}

// Uses the face's single glyph slot, so the caller must hold m_mutex. Each early return still
// gives a usable advance.
Glyph FontFace::Render(char32_t codePoint)
{
    Glyph g;
    // m_averageWidth can still be 0 here while the constructor is measuring 'x'.
    g.advance = m_averageWidth > 0 ? m_averageWidth : std::max(1, m_characterHeight / 2);
    if (!m_face)
        return g;
    // A character the font lacks gives index 0, and the font's own missing-glyph shape is drawn.
    const FT_UInt index = FT_Get_Char_Index(m_face, codePoint);
    if (FT_Load_Glyph(m_face, index, (m_key.mono ? FT_LOAD_TARGET_MONO : FT_LOAD_DEFAULT) | FT_LOAD_NO_BITMAP) != 0)
        return g;
    FT_GlyphSlot slot = m_face->glyph;
    if (m_key.file.syntheticItalic)
        FT_GlyphSlot_Oblique(slot);
    if (m_key.file.syntheticBold)
        FT_GlyphSlot_Embolden(slot);
    // Read after the synthetic styles, because emboldening may widen the advance. It is in 1/64
    // pixel and rounded: 563 gives 595 >> 6 = 9.
    g.advance = int((slot->advance.x + 32) >> 6);
    if (FT_Render_Glyph(slot, m_key.mono ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL) != 0)
        return g;
    const FT_Bitmap& bitmap = slot->bitmap;
    const bool bits = bitmap.pixel_mode == FT_PIXEL_MODE_MONO;
    if ((!bits && bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) || bitmap.width == 0 || bitmap.rows == 0)
        return g;
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    g.width = int(bitmap.width);
    g.height = int(bitmap.rows);
    g.coverage.resize(std::size_t(g.width) * std::size_t(g.height));
    for (int y = 0; y < g.height; ++y) {
        // Source rows are pitch bytes apart, which may include padding; the copy is packed to
        // exactly width bytes a row.
        const unsigned char* src = bitmap.buffer + std::ptrdiff_t(y) * bitmap.pitch;
        BYTE* dst = g.coverage.data() + std::ptrdiff_t(y) * g.width;
        if (bits) {
            // Eight pixels to a byte, leftmost in the highest bit: x 10 is bit 5 of byte 1. Set
            // bits become 255, so mono text is drawn without blending.
            for (int x = 0; x < g.width; ++x)
                dst[x] = (src[x / 8] >> (7 - x % 8)) & 1 ? 255 : 0;
        } else {
            std::copy(src, src + g.width, dst);
        }
    }
    return g;
}
