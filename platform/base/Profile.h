// The application's profile functions: settings as sections of named values
// under HKEY_CURRENT_USER\Software\<company>\<application name>. Until a
// company key is set (SetRegistryKey) there is nowhere to keep settings: reads
// give their defaults and writes fail.
#pragma once

#include "base/String.h"
#include "base/Types.h"

#include <string>

class CProfile {
public:
    void SetApplicationName(LPCTSTR name);
    void SetRegistryKey(LPCTSTR company);
    // The settings key below HKEY_CURRENT_USER, "" while there is none.
    CString GetProfileKey() const;

    // Integers are 32-bit values; a value of another type reads as the default.
    UINT GetProfileInt(LPCTSTR section, LPCTSTR entry, int defaultValue) const;
    // A value that is no string reads as the default.
    CString GetProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR defaultValue = nullptr) const;
    // On success *data is a new[] copy the caller deletes with delete[].
    BOOL GetProfileBinary(LPCTSTR section, LPCTSTR entry, BYTE** data, UINT* bytes) const;

    BOOL WriteProfileInt(LPCTSTR section, LPCTSTR entry, int value);
    // A null entry deletes the whole section, a null value the entry.
    BOOL WriteProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR value);
    BOOL WriteProfileBinary(LPCTSTR section, LPCTSTR entry, const BYTE* data, UINT bytes);

private:
    // The section's key path, "" when settings have no place.
    std::string SectionPath(LPCTSTR section) const;
    bool Read(LPCTSTR section, LPCTSTR entry, DWORD wantedType, std::string& data) const;
    BOOL Write(LPCTSTR section, LPCTSTR entry, DWORD type, const BYTE* data, DWORD size);

    std::string m_company;
    std::string m_application;
};
