// The stock pens, brushes, fonts and palette, made once and shared by every device context.
#include "gfx/Brush.h"
#include "gfx/Font.h"
#include "gfx/GdiObject.h"
#include "gfx/Palette.h"
#include "gfx/Pen.h"

#include <array>
#include <cstring>
#include <mutex>

namespace {

std::shared_ptr<GdiObjectData> StockFont(int height, int weight, BYTE pitchAndFamily, const char* face)
{
    // Fields not set below stay zero. A positive height is that of the cell, a negative one that
    // of the characters, so the -11 of DEFAULT_GUI_FONT does not compare directly with the 13 of
    // ANSI_VAR_FONT.
    LOGFONT lf{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfPitchAndFamily = pitchAndFamily;
    // Copies at most LF_FACESIZE - 1 characters; the last one stays zero from the initialiser, so
    // the name is ended whatever its length.
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return std::make_shared<FontData>(lf);
}

// The twenty colours every palette of a 256-colour display starts and ends with.
std::shared_ptr<GdiObjectData> DefaultPalette()
{
    static const BYTE colours[20][3] = {
        {0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128},     {128, 0, 128},   {0, 128, 128},
        {192, 192, 192}, {192, 220, 192}, {166, 202, 240}, {255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},
        {0, 255, 0},     {255, 255, 0},   {0, 0, 255},     {255, 0, 255},   {0, 255, 255},   {255, 255, 255},
    };
    auto data = std::make_shared<PaletteData>();
    for (const auto& c : colours)
        data->entries.push_back(PALETTEENTRY{c[0], c[1], c[2], 0});
    return data;
}

// Makes a new object at each call; GetStockData does the sharing. Indexes that share a case, such
// as SYSTEM_FONT and DEVICE_DEFAULT_FONT, thus end up with separate but equal objects.
std::shared_ptr<GdiObjectData> MakeStock(int index)
{
    switch (index) {
    case WHITE_BRUSH: return std::make_shared<BrushData>(BS_SOLID, RGB(255, 255, 255));
    case LTGRAY_BRUSH: return std::make_shared<BrushData>(BS_SOLID, RGB(192, 192, 192));
    case GRAY_BRUSH: return std::make_shared<BrushData>(BS_SOLID, RGB(128, 128, 128));
    case DKGRAY_BRUSH: return std::make_shared<BrushData>(BS_SOLID, RGB(64, 64, 64));
    case BLACK_BRUSH: return std::make_shared<BrushData>(BS_SOLID, RGB(0, 0, 0));
    case NULL_BRUSH: return std::make_shared<BrushData>(BS_NULL, 0);
    case WHITE_PEN: return std::make_shared<PenData>(PS_SOLID, 1, RGB(255, 255, 255));
    case BLACK_PEN: return std::make_shared<PenData>(PS_SOLID, 1, RGB(0, 0, 0));
    case NULL_PEN: return std::make_shared<PenData>(PS_NULL, 1, 0);
    case OEM_FIXED_FONT:
    case SYSTEM_FIXED_FONT: return StockFont(15, FW_NORMAL, FIXED_PITCH | FF_MODERN, "Fixedsys");
    case ANSI_FIXED_FONT: return StockFont(13, FW_NORMAL, FIXED_PITCH | FF_MODERN, "Courier");
    case ANSI_VAR_FONT: return StockFont(13, FW_NORMAL, VARIABLE_PITCH | FF_SWISS, "MS Sans Serif");
    case SYSTEM_FONT:
    case DEVICE_DEFAULT_FONT: return StockFont(16, FW_BOLD, VARIABLE_PITCH | FF_SWISS, "System");
    case DEFAULT_GUI_FONT: return StockFont(-11, FW_NORMAL, VARIABLE_PITCH | FF_SWISS, "MS Sans Serif");
    case DEFAULT_PALETTE: return DefaultPalette();
    default: return nullptr;
    }
}

} // namespace

std::shared_ptr<GdiObjectData> GetStockData(int index)
{
    constexpr int kCount = DEFAULT_GUI_FONT + 1;
    // Tested before the array is touched, as the index is used there unchecked.
    if (index < 0 || index >= kCount)
        return nullptr;
    static std::mutex mutex;
    // Kept to the end of the process: fonts must not be closed while other statics go away.
    static auto* stock = new std::array<std::shared_ptr<GdiObjectData>, kCount>();
    // Covers both the test and the filling of the slot, so two threads cannot each make an object
    // for one index.
    std::lock_guard lock(mutex);
    auto& slot = (*stock)[std::size_t(index)];
    // An index in range but without a case leaves the slot null, so it is tried again next time
    // and gives null again. The slot keeps its own reference, so an object made here outlives its
    // users.
    if (!slot)
        slot = MakeStock(index);
    return slot;
}
