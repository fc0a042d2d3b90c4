// CSchemeSound: the bytes of a WAVE file kept in the scheme, played from memory.
#pragma once

#include "base/Types.h"
#include "schemes/SchemeItem.h"

#include <vector>

class CSchemeSound : public CSchemeItem {
public:
    // From a "SOUND" entry: the bytes as they are (checked when played).
    CSchemeSound(const BYTE* data, DWORD length, const CString& name, CScheme* scheme);
    CSchemeSound(const CSchemeSound& item, CScheme* scheme);
    // Reads a .wav file; throws "Error loading scheme .wav file" or "Failed to
    // read scheme .wav file".
    CSchemeSound(LPCTSTR path, const CString& name, CScheme* scheme);

    void Write(SchemeFileWriter& file) const override;
    CSchemeItem* Copy(CScheme* scheme) const override;

    // Starts the sound and returns at once (a hot spot must never hold up the
    // window); a new sound replaces the one that plays.
    void Play() const;

    const std::vector<BYTE>& GetData() const { return m_data; }

private:
    std::vector<BYTE> m_data;
};
