// The font choices of the preference pages: face names, and the sizes a face comes in.
#pragma once

#include "base/String.h"

class CComboBox;

// Empties the combo box and adds every face name the display offers, in enumeration order.
void FillFontNames(CComboBox& combo);

// Empties the combo box and adds the point sizes of the face: the usual 16 sizes from "8" to "72"
// for a scalable face, each height it comes in for a raster face; nothing for an unknown face.
void FillFontSizes(const CString& faceName, CComboBox& combo);
