/*
 * Loads the shared palette from a resource and selects it into drawing contexts. Both selecting
 * functions do nothing while the global pointer is null, so painting works without a palette.
 */
#include "windows/GlobalPalette.h"

#include "base/Resource.h"
#include "core/ReportBug.h"
#include "gfx/DC.h"
#include "gfx/Palette.h"
#include "ui/ClientDC.h"

#include <cstring>
#include <memory>
#include <vector>

CPalette* g_globalPalette = nullptr;

CPalette* CreateGlobalPalette()
{
    HRSRC found = FindResource(nullptr, "GlobalPalette", "PlumPalette");
    const void* data = found ? LockResource(LoadResource(nullptr, found)) : nullptr;
    const DWORD size = found ? SizeofResource(nullptr, found) : 0;
    if (data == nullptr || size < 4) {
        ReportBug("GlobalPalette", __LINE__);
        return nullptr;
    }
    // Copied into aligned memory; the record is read only as far as the resource reaches.
    std::vector<DWORD> aligned((size + 3) / 4);
    // The vector's size is rounded up to whole DWORDs: 1030 bytes take 258 of them.
    std::memcpy(aligned.data(), data, size);
    const auto* record = reinterpret_cast<const LOGPALETTE*>(aligned.data());
    auto palette = std::make_unique<CPalette>();
    // The entry count comes from the resource, so it is checked before CreatePalette reads that
    // many: 256 entries need 4 + 256 * 4 = 1028 bytes.
    if (4 + std::size_t(record->palNumEntries) * sizeof(PALETTEENTRY) > size || !palette->CreatePalette(record)) {
        ReportBug("GlobalPalette", __LINE__);
        return nullptr;
    }
    // The caller owns the palette from here on.
    return palette.release();
}

void SelectAppPalette(CDC* dc)
{
    if (dc != nullptr && g_globalPalette != nullptr)
        dc->SelectPalette(g_globalPalette, TRUE);
}

void RealizeAppPalette(CWnd* window)
{
    if (window == nullptr || g_globalPalette == nullptr)
        return;
    CClientDC dc(window);
    // FALSE selects it as a foreground palette, unlike SelectAppPalette.
    dc.SelectPalette(g_globalPalette, FALSE);
    dc.RealizePalette();
}
