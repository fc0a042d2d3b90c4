#include "core/FontLists.h"

#include "Framework.h"

namespace {

int AddName(const LOGFONT* logFont, const TEXTMETRIC*, DWORD, LPARAM lParam)
{
    reinterpret_cast<CComboBox*>(lParam)->AddString(logFont->lfFaceName);
    return 1;
}

int AddSize(const LOGFONT* logFont, const TEXTMETRIC*, DWORD fontType, LPARAM lParam)
{
    CComboBox& combo = *reinterpret_cast<CComboBox*>(lParam);
    if (!(fontType & RASTER_FONTTYPE)) {
        static const char* const sizes[] = {"8", "9", "10", "11", "12", "14", "16", "18", "20", "22", "24", "26", "28", "36", "48", "72"};
        for (const char* size : sizes)
            combo.AddString(size);
        return 0;
    }
    // Pixels at 96 per inch to twips, then to points. Rounded, not cut: a 13-pixel face is the
    // 10-point one, and a 9 would choose its smaller neighbour when the size is used again.
    const int pixels = logFont->lfHeight < 0 ? -logFont->lfHeight : logFont->lfHeight;
    const int twips = pixels * 1440 / 96;
    CString text;
    text.Format("%d", (twips + 10) / 20);
    combo.AddString(text);
    return 1;
}

} // namespace

void FillFontNames(CComboBox& combo)
{
    combo.ResetContent();
    EnumFontFamilies(nullptr, nullptr, AddName, reinterpret_cast<LPARAM>(&combo));
}

void FillFontSizes(const CString& faceName, CComboBox& combo)
{
    combo.ResetContent();
    if (faceName.IsEmpty())
        return;
    EnumFontFamilies(nullptr, faceName, AddSize, reinterpret_cast<LPARAM>(&combo));
}
