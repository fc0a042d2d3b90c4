/*
 * Turns a requested LOGFONT into an open face and answers questions about its metrics and glyphs.
 * The creation calls all end in CreateFontIndirect, which builds a FontData; its constructor picks
 * the font file, works out the pixel size and takes a shared face from FontFace::Get. Metrics are
 * computed once there, partly from the face and partly from the request. The query methods read
 * that data and return 0 or FALSE when the font holds none. Glyph masks are copied out, so they
 * don't depend on the face staying open.
 */
#include "gfx/Font.h"

#include "gfx/FontFace.h"
#include "gfx/FontMatch.h"
#include "gfx/GdiConstants.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Larger requests (a scheme file may ask for anything) are drawn at this character height.
constexpr int kMaxCharacterHeight = 512;
// A height of 0 asks for the default size: this cell height.
constexpr int kDefaultCellHeight = 16;

// Leads from the requested name through its substitute to a file, then from the requested height
// to a size. Requests that end in equal keys share one face.
std::shared_ptr<FontFace> Realise(const LOGFONT& lf)
{
    // One byte longer than the field and zeroed, so a name that fills all of lfFaceName is still
    // terminated.
    char name[LF_FACESIZE + 1] = {};
    std::memcpy(name, lf.lfFaceName, LF_FACESIZE);
    const FaceSubstitute face = SubstituteFace(name, lf.lfPitchAndFamily);
    const bool bold = lf.lfWeight >= FW_SEMIBOLD || face.bold;
    FaceKey key;
    key.file = MatchFontFile(face.family, bold, lf.lfItalic != 0);
    // Bitmap faces were never smoothed, so their stand-ins are not either.
    key.mono = lf.lfQuality == NONANTIALIASED_QUALITY || !face.sizes.empty();

    const int height = lf.lfHeight == 0 ? kDefaultCellHeight : lf.lfHeight;
    double characterHeight = std::abs(double(height));
    if (height > 0) {
        // A cell height: the character height follows from the face's proportions.
        FaceKey nominal = key;
        // CellRatio comes from the font's design units and not from the size, so any nominal size
        // will do for reading it.
        nominal.size64 = 64 * 64;
        // A cell of 20 with a ratio of 1.25 gives a character height of 16.
        characterHeight = height / FontFace::Get(nominal)->CellRatio();
        // Makes the face report exactly the height asked for. Faces with fixed sizes are left out
        // because their size is snapped below, and so are heights beyond the limit.
        if (face.sizes.empty() && height <= kMaxCharacterHeight)
            key.cellHeight = height;
    }
    characterHeight = std::clamp(characterHeight, 1.0, double(kMaxCharacterHeight));
    if (!face.sizes.empty())
        characterHeight = SnapFaceSize(face, int(std::lround(characterHeight)));
    // The size is in 1/64 pixel, so fractions survive: 15.2 becomes 973.
    key.size64 = int(std::lround(characterHeight * 64));
    return FontFace::Get(key);
}

} // namespace

FontData::FontData(const LOGFONT& logFont) : GdiObjectData(GdiKind::Font), m_logFont(logFont), m_face(Realise(logFont))
{
    // Describe hands this copy out, so its name must be terminated even if the caller's was not.
    m_logFont.lfFaceName[LF_FACESIZE - 1] = 0;
    const FontFace& f = *m_face;
    m_metrics.tmHeight = f.Height();
    m_metrics.tmAscent = f.Ascent();
    m_metrics.tmDescent = f.Descent();
    m_metrics.tmInternalLeading = std::max(0, f.Height() - f.CharacterHeight());
    m_metrics.tmExternalLeading = f.ExternalLeading();
    m_metrics.tmAveCharWidth = f.AverageWidth();
    m_metrics.tmMaxCharWidth = f.MaxWidth();
    // Reports the weight requested, not that of the file found; "don't care" reads as normal.
    m_metrics.tmWeight = logFont.lfWeight == FW_DONTCARE ? FW_NORMAL : logFont.lfWeight;
    m_metrics.tmDigitizedAspectX = 96;
    m_metrics.tmDigitizedAspectY = 96;
    m_metrics.tmFirstChar = 32;
    m_metrics.tmLastChar = 255;
    m_metrics.tmDefaultChar = '?';
    m_metrics.tmBreakChar = ' ';
    m_metrics.tmItalic = logFont.lfItalic ? 1 : 0;
    m_metrics.tmUnderlined = logFont.lfUnderline ? 1 : 0;
    m_metrics.tmStruckOut = logFont.lfStrikeOut ? 1 : 0;
    // The pitch bit is set for variable-pitch fonts.
    m_metrics.tmPitchAndFamily = BYTE((f.FixedPitch() ? 0 : TMPF_FIXED_PITCH) | TMPF_VECTOR | TMPF_TRUETYPE |
                                      (logFont.lfPitchAndFamily & 0xF0));
    m_metrics.tmCharSet = logFont.lfCharSet;
}

int FontData::Describe(int size, LPVOID buffer) const
{
    // A buffer that is too small gets nothing at all; otherwise the result is the number of bytes
    // written.
    if (size < int(sizeof(LOGFONT)) || !buffer)
        return 0;
    std::memcpy(buffer, &m_logFont, sizeof m_logFont);
    return sizeof m_logFont;
}

BOOL CFont::CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic, BYTE underline,
                       BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision, BYTE quality,
                       BYTE pitchAndFamily, LPCTSTR faceName)
{
    // Zeroing matters for the name: strncpy below adds no terminator to a long one, and the last
    // byte stays 0.
    LOGFONT lf{};
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfOrientation = orientation;
    lf.lfWeight = weight;
    lf.lfItalic = italic;
    lf.lfUnderline = underline;
    lf.lfStrikeOut = strikeOut;
    lf.lfCharSet = charSet;
    lf.lfOutPrecision = outPrecision;
    lf.lfClipPrecision = clipPrecision;
    lf.lfQuality = quality;
    lf.lfPitchAndFamily = pitchAndFamily;
    if (faceName)
        std::strncpy(lf.lfFaceName, faceName, LF_FACESIZE - 1);
    return CreateFontIndirect(&lf);
}

// A name without a matching file still succeeds, since FontFace then works with estimated metrics
// and blank glyphs.
BOOL CFont::CreateFontIndirect(const LOGFONT* logFont)
{
    if (!logFont)
        return FALSE;
    SetData(std::make_shared<FontData>(*logFont));
    return TRUE;
}

BOOL CFont::CreatePointFont(int pointSize, LPCTSTR faceName, CDC* dc)
{
    LOGFONT lf{};
    lf.lfCharSet = DEFAULT_CHARSET;
    // Holds tenths of a point only until CreatePointFontIndirect turns it into pixels.
    lf.lfHeight = pointSize;
    if (faceName)
        std::strncpy(lf.lfFaceName, faceName, LF_FACESIZE - 1);
    return CreatePointFontIndirect(&lf, dc);
}

BOOL CFont::CreatePointFontIndirect(const LOGFONT* logFont, CDC*)
{
    if (!logFont)
        return FALSE;
    LOGFONT lf = *logFont;
    // Tenths of a point to pixels at 96 dots per inch, rounded; always a character height.
    const long pixels = (long(std::abs(lf.lfHeight)) * 96 + 360) / 720;
    // 120 tenths give (11520 + 360) / 720 = 16, stored as -16. Sizes of 3 tenths or less round to
    // 0, which Realise reads as the default height.
    lf.lfHeight = -LONG(pixels);
    return CreateFontIndirect(&lf);
}

int CFont::GetLogFont(LOGFONT* logFont) const { return m_data ? m_data->Describe(sizeof *logFont, logFont) : 0; }

BOOL CFont::GetTextMetrics(TEXTMETRIC* metrics) const
{
    if (!Font() || !metrics)
        return FALSE;
    *metrics = Font()->Metrics();
    return TRUE;
}

namespace {

// The glyph's top counts up from the baseline and the mask's origin down from the cell top: ascent
// 13 and top 10 give 3, the row where DrawRun puts it too.
void CopyMask(const FontFace& face, const Glyph& g, GlyphMask* mask)
{
    mask->advance = g.advance;
    mask->originX = g.left;
    mask->originY = face.Ascent() - g.top;
    mask->width = g.width;
    mask->height = g.height;
    mask->coverage = g.coverage;
}

}  // namespace

BOOL CFont::GetGlyphMask(BYTE ch, GlyphMask* mask) const
{
    if (!Font() || !mask)
        return FALSE;
    FontFace& face = Font()->Face();
    CopyMask(face, face.GetGlyph(ch), mask);
    return TRUE;
}

BOOL CFont::GetCharGlyphMask(char32_t codePoint, GlyphMask* mask) const
{
    if (!Font() || !mask)
        return FALSE;
    FontFace& face = Font()->Face();
    CopyMask(face, face.GetCharGlyph(codePoint), mask);
    return TRUE;
}
