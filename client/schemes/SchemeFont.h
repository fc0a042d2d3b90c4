// CSchemeFont: a face, size and smoothing choice with its five ready glyph
// fonts, in the order text cells ask for them: 0 plain, 1 underlined, 2 bold,
// 3 bold underlined, 4 link (underlined). The variants are built from the
// face, never stored. The scheme's text font is one, named "Text".
#pragma once

#include "schemes/SchemeItem.h"

#include <memory>

class GlyphFont;

class CSchemeFont : public CSchemeItem {
public:
    enum { VariantCount = 5, MinSize = 1, MaxSize = 400 };
    enum Variant { Plain, Underlined, Bold, BoldUnderlined, Link };

    // From a "FONT" entry; throws "Scheme file corrupt".
    CSchemeFont(const BYTE* data, DWORD length, const CString& name, CScheme* scheme);
    CSchemeFont(const CSchemeFont& item, CScheme* scheme);
    // "Arial", 15 pixels, not smoothed.
    CSchemeFont(const CString& name, CScheme* scheme);
    ~CSchemeFont() override;

    void Write(SchemeFileWriter& file) const override;
    CSchemeItem* Copy(CScheme* scheme) const override;

    // alternate: 0 "Times New Roman", 1 "Arial", 2 "Courier New" (kept for
    // the editor; drawing uses the face). Sizes outside MinSize..MaxSize are
    // held at the nearest end.
    void Set(const CString& face, int size, BOOL antiAlias, int alternate);
    const CString& GetFace() const { return m_face; }
    int GetSize() const { return m_size; }
    BOOL GetAntiAlias() const { return m_antiAlias; }
    int GetAlternate() const { return m_alternate; }

    // The variant with its glyph cache rendered; made on first use. A link
    // shares the underlined font.
    GlyphFont* GetVariant(int variant) const;

private:
    CString m_face = "Arial";
    int m_size = 15;
    BOOL m_antiAlias = FALSE;
    int m_alternate = 1;
    mutable std::unique_ptr<GlyphFont> m_variants[BoldUnderlined + 1];  // a link uses Underlined
};
