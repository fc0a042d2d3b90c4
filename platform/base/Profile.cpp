/*
 * Keeps an application's settings as typed registry values below HKEY_CURRENT_USER. The two names
 * given to the setters are part of every path, so both must be set before settings can be read or
 * written. Read and Write hold the registry work shared by the typed functions: build the
 * section's path, open or create its key, transfer the bytes and close the key. The getters then
 * turn the bytes into a result or fall back to the default, while deletion is handled directly in
 * WriteProfileString.
 */
#include "base/Profile.h"

#include "base/Registry.h"
#include "base/RegistryStore.h"

#include <cstring>

void CProfile::SetApplicationName(LPCTSTR name) { m_application = name ? name : ""; }

void CProfile::SetRegistryKey(LPCTSTR company) { m_company = company ? company : ""; }

CString CProfile::GetProfileKey() const
{
    if (m_company.empty() || m_application.empty()) return CString();
    return CString("Software\\" + m_company + "\\" + m_application);
}

// A null or empty section gives the empty path too, which callers treat as a refusal, so a blank
// section cannot stand for the application's own key.
std::string CProfile::SectionPath(LPCTSTR section) const
{
    if (m_company.empty() || m_application.empty() || !section || !*section) return std::string();
    return "Software\\" + m_company + "\\" + m_application + "\\" + section;
}

bool CProfile::Read(LPCTSTR section, LPCTSTR entry, DWORD wantedType, std::string& data) const
{
    std::string path = SectionPath(section);
    if (path.empty() || !entry) return false;
    HKEY key;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    DWORD type = 0, size = 0;
    // With no buffer this query learns just type and size, so a value of the wrong type is turned
    // away before its data is fetched.
    bool ok = RegQueryValueEx(key, entry, nullptr, &type, nullptr, &size) == ERROR_SUCCESS && type == wantedType;
    // Another thread may change the value between the two queries: ask until it fits.
    while (ok) {
        data.resize(size);
        DWORD got = size;
        // If the value grew from 4 to 10 bytes, this gives ERROR_MORE_DATA with got at 10, and the
        // next round offers 10 bytes. If it shrank, the call succeeds and the resize below trims
        // the excess.
        LONG status = RegQueryValueEx(key, entry, nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &got);
        ok = (status == ERROR_SUCCESS || status == ERROR_MORE_DATA) && type == wantedType;
        size = got;
        if (status == ERROR_SUCCESS) {
            data.resize(got);
            break;
        }
    }
    RegCloseKey(key);
    return ok;
}

BOOL CProfile::Write(LPCTSTR section, LPCTSTR entry, DWORD type, const BYTE* data, DWORD size)
{
    std::string path = SectionPath(section);
    if (path.empty() || !entry) return FALSE;
    HKEY key;
    if (RegCreateKeyEx(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, &key,
                       nullptr) != ERROR_SUCCESS)
        return FALSE;
    LONG status = RegSetValueEx(key, entry, 0, type, data, size);
    RegCloseKey(key);
    return status == ERROR_SUCCESS;
}

// The result is unsigned: a stored or default -1 comes back as 4294967295. memcpy avoids assuming
// that the string's buffer is aligned for a DWORD.
UINT CProfile::GetProfileInt(LPCTSTR section, LPCTSTR entry, int defaultValue) const
{
    std::string data;
    if (!Read(section, entry, REG_DWORD, data) || data.size() != sizeof(DWORD)) return UINT(defaultValue);
    DWORD value;
    std::memcpy(&value, data.data(), sizeof value);
    return value;
}

CString CProfile::GetProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR defaultValue) const
{
    std::string data;
    if (!Read(section, entry, REG_SZ, data)) return CString(defaultValue);
    data.resize(std::strlen(data.c_str()));  // up to the terminating zero
    return CString(std::move(data));
}

// The outputs are cleared before reading, so a failed read leaves null and 0. An empty value
// succeeds with a zero-length array, which the caller must still delete.
BOOL CProfile::GetProfileBinary(LPCTSTR section, LPCTSTR entry, BYTE** data, UINT* bytes) const
{
    if (!data || !bytes) return FALSE;
    *data = nullptr;
    *bytes = 0;
    std::string value;
    if (!Read(section, entry, REG_BINARY, value)) return FALSE;
    *data = new BYTE[value.size()];
    std::memcpy(*data, value.data(), value.size());
    *bytes = UINT(value.size());
    return TRUE;
}

BOOL CProfile::WriteProfileInt(LPCTSTR section, LPCTSTR entry, int value)
{
    DWORD number = DWORD(value);
    return Write(section, entry, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number);
}

BOOL CProfile::WriteProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR value)
{
    std::string path = SectionPath(section);
    if (path.empty()) return FALSE;
    if (!entry) {
        // Deletes the section with any keys below it; one that does not exist counts as deleted.
        LONG status = RegistryStore::Instance().DeleteTree(HKEY_CURRENT_USER, path.c_str());
        return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
    }
    if (!value) {
        HKEY key;
        if (RegOpenKeyEx(HKEY_CURRENT_USER, path.c_str(), 0, KEY_WRITE, &key) != ERROR_SUCCESS) return TRUE;
        LONG status = RegDeleteValue(key, entry);
        RegCloseKey(key);
        return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
    }
    // The terminating zero is stored as part of the data: "abc" takes 4 bytes.
    return Write(section, entry, REG_SZ, reinterpret_cast<const BYTE*>(value), DWORD(std::strlen(value) + 1));
}

BOOL CProfile::WriteProfileBinary(LPCTSTR section, LPCTSTR entry, const BYTE* data, UINT bytes)
{
    return Write(section, entry, REG_BINARY, data, bytes);
}
