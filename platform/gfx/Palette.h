// CPalette: a logical palette. The display has 24 bits per pixel, so selecting and realising a
// palette changes no colours; colours given by palette index resolve through it.
#pragma once

#include "gfx/GdiObject.h"
#include "gfx/GdiTypes.h"

#include <vector>

struct PaletteData : GdiObjectData {
    PaletteData() : GdiObjectData(GdiKind::Palette) {}
    int Describe(int size, LPVOID buffer) const override;
    std::vector<PALETTEENTRY> entries;
};

class CPalette : public CGdiObject {
public:
    // The largest palette accepted.
    static constexpr int kMaxEntries = 4096;

    // FALSE for a missing record or an entry count of 0 or above kMaxEntries.
    BOOL CreatePalette(const LOGPALETTE* logPalette);
    int GetEntryCount() const;
    // Entries copied (clipped to the palette); 0 when none.
    UINT GetPaletteEntries(UINT start, UINT count, PALETTEENTRY* entries) const;
    UINT SetPaletteEntries(UINT start, UINT count, const PALETTEENTRY* entries);

    operator HPALETTE() const { return reinterpret_cast<HPALETTE>(m_hObject); }
    PaletteData* Palette() const { return static_cast<PaletteData*>(m_data.get()); }
};
