/*
 * Creates palettes from caller records and copies ranges of entries in and out, cutting each range
 * at the palette's end.
 */
#include "gfx/Palette.h"

#include <algorithm>
#include <cstring>

int PaletteData::Describe(int size, LPVOID buffer) const
{
    // A palette describes itself by its entry count, as a WORD.
    if (size < int(sizeof(WORD)) || !buffer)
        return 0;
    const WORD count = WORD(entries.size());
    std::memcpy(buffer, &count, sizeof count);
    return sizeof count;
}

BOOL CPalette::CreatePalette(const LOGPALETTE* logPalette)
{
    if (!logPalette || logPalette->palNumEntries == 0 || logPalette->palNumEntries > kMaxEntries)
        return FALSE;
    auto data = std::make_shared<PaletteData>();
    // Reads palNumEntries entries past the declared one, so the caller's record must really
    // contain them. They are copied, so the record may be freed afterwards.
    data->entries.assign(logPalette->palPalEntry, logPalette->palPalEntry + logPalette->palNumEntries);
    SetData(std::move(data));
    return TRUE;
}

int CPalette::GetEntryCount() const { return Palette() ? int(Palette()->entries.size()) : 0; }

UINT CPalette::GetPaletteEntries(UINT start, UINT count, PALETTEENTRY* entries) const
{
    if (!Palette() || !entries || start >= Palette()->entries.size())
        return 0;
    // The start check above keeps this unsigned subtraction from wrapping. With 256 entries, start
    // 250 and count 10 copy 6.
    const UINT n = std::min<UINT>(count, UINT(Palette()->entries.size()) - start);
    std::copy_n(Palette()->entries.begin() + start, n, entries);
    return n;
}

UINT CPalette::SetPaletteEntries(UINT start, UINT count, const PALETTEENTRY* entries)
{
    if (!Palette() || !entries || start >= Palette()->entries.size())
        return 0;
    const UINT n = std::min<UINT>(count, UINT(Palette()->entries.size()) - start);
    // Overwrites the shared data in place without growing it, so other holders of this palette see
    // the change.
    std::copy_n(entries, n, Palette()->entries.begin() + start);
    return n;
}
