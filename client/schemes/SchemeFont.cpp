/*
 * Keeps a font's settings and builds its glyph fonts on demand. Loading goes through Set, which
 * stores the settings and empties the variant cache; GetVariant then renders a variant when it is
 * first asked for. The item owns these fonts, so a pointer from GetVariant is no longer valid
 * after the next Set.
 */
#include "schemes/SchemeFont.h"

#include "core/ReportBug.h"
#include "schemes/SchemeEntryReader.h"
#include "schemes/SchemeEntryWriter.h"
#include "windows/GlyphFont.h"

#include <algorithm>

CSchemeFont::CSchemeFont(const BYTE* data, DWORD length, const CString& name, CScheme* scheme)
    : CSchemeItem(name, scheme)
{
    SchemeEntryReader in(data, length);
    const CString face = in.Name();
    const int size = in.Int();
    const int antiAlias = in.Int();
    const int alternate = in.Int();
    // A glyph cache is rendered for every size: absurd ones are damage.
    if (size < MinSize || size > MaxSize)
        SchemeEntryReader::Corrupt();
    Set(face, size, antiAlias != 0, alternate);
}

// The cache is not copied, so the new item renders its own fonts.
CSchemeFont::CSchemeFont(const CSchemeFont& item, CScheme* scheme)
    : CSchemeItem(item.m_name, scheme), m_face(item.m_face), m_size(item.m_size), m_antiAlias(item.m_antiAlias),
      m_alternate(item.m_alternate)
{
}

CSchemeFont::CSchemeFont(const CString& name, CScheme* scheme) : CSchemeItem(name, scheme) {}

// Defined here because destroying the unique_ptr members needs the full GlyphFont type, which the
// header only declares.
CSchemeFont::~CSchemeFont() = default;

void CSchemeFont::Set(const CString& face, int size, BOOL antiAlias, int alternate)
{
    m_face = face.Left(32);
    m_size = std::clamp<int>(size, MinSize, MaxSize);
    m_antiAlias = antiAlias ? TRUE : FALSE;
    m_alternate = alternate;
    // The cached fonts were rendered from the old settings and would otherwise go on being
    // returned.
    for (auto& variant : m_variants)
        variant.reset();
}

void CSchemeFont::Write(SchemeFileWriter& file) const
{
    SchemeEntryWriter out;
    out.Name(m_face);
    out.Int(m_size);
    out.Int(m_antiAlias);
    out.Int(m_alternate);
    out.WriteTo(file, m_name, "FONT");
}

CSchemeItem* CSchemeFont::Copy(CScheme* scheme) const
{
    return new CSchemeFont(*this, scheme);
}

GlyphFont* CSchemeFont::GetVariant(int variant) const
{
    if (variant < 0 || variant >= VariantCount) {
        ReportBug(__FILE__, __LINE__);
        variant = 0;
    }
    // The array has four slots, 0 to 3. Link is 4 and would index past its end.
    if (variant == Link)
        variant = Underlined;
    std::unique_ptr<GlyphFont>& font = m_variants[variant];
    if (!font) {
        const BOOL bold = variant == Bold || variant == BoldUnderlined;
        const BOOL underline = variant == Underlined || variant == BoldUnderlined;
        font = std::make_unique<GlyphFont>(m_face, m_size, m_antiAlias, FALSE, bold, underline);
        font->RenderGlyphs();
    }
    return font.get();
}
