#include "ui/TextMeasure.h"

#include "gfx/DC.h"
#include "ui/ClientDC.h"
#include "ui/ControlLook.h"

#include <map>
#include <memory>
#include <string>

int TextMeasure::Width(const char* text, int count) const
{
    int width = 0;
    for (int i = 0; i < count; ++i)
        width += Width(text[i]);
    return width;
}

const TextMeasure& TextMeasure::For(HFONT font)
{
    if (!font)
        font = Look::GuiFont();
    // Keyed by what the font is, not its handle: a handle may come back for another font.
    LOGFONT logFont{};
    GetObject(reinterpret_cast<HGDIOBJ>(font), sizeof logFont, &logFont);
    const std::string key(reinterpret_cast<const char*>(&logFont), sizeof logFont);
    thread_local std::map<std::string, std::unique_ptr<TextMeasure>> cache;
    std::unique_ptr<TextMeasure>& slot = cache[key];
    if (!slot) {
        slot = std::make_unique<TextMeasure>();
        CClientDC dc(nullptr);
        dc.SelectObject(reinterpret_cast<HGDIOBJ>(font));
        dc.GetCharWidth(0, 255, slot->widths);
        TEXTMETRIC metrics{};
        dc.GetTextMetrics(&metrics);
        slot->height = metrics.tmHeight;
        slot->ascent = metrics.tmAscent;
        slot->average = metrics.tmAveCharWidth > 0 ? metrics.tmAveCharWidth : 6;
    }
    return *slot;
}
