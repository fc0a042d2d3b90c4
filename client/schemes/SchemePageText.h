// CSchemePageText: the scheme editor's page for text: the text box's
// corners, the text font, and the 16 colours the colour codes stand for.
#pragma once

#include "base/String.h"
#include "base/Types.h"
#include "ui/PropertyPage.h"

class CDC;

class CSchemePageText : public CPropertyPage {
public:
    CSchemePageText();

    // The swatch area's box of colour index (0-15) in the right-hand column,
    // in the area's client co-ordinates.
    RECT SwatchRect(int index, bool edited) const;

protected:
    BOOL OnInitDialog() override;
    void OnPlacementChange(UINT id);
    void OnFaceChosen();
    void OnSizeChosen();
    void OnFontChange();
    void OnStandardColours();
    void OnReplaceColours();

    DECLARE_MESSAGE_MAP()

private:
    void Fill();
    void Changed();
    void ApplyFont(const CString& face, const CString& sizeText);
    void PaintSwatches(CDC& dc, const RECT& client) const;
    void SwatchClicked(POINT at);
    void RepaintSwatches();

    bool m_filling = false;
};
