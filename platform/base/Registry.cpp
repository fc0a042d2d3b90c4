/*
 * Offers the registry functions as a thin layer over the single RegistryStore, which does the work
 * and supplies the status codes. Reserved arguments, options, classes and security attributes are
 * dropped on the way. The two information calls, RegEnumKeyEx and RegQueryInfoKey, also fill in
 * the outputs the store has no data for, and do so after the store has succeeded.
 */
#include "base/Registry.h"

#include "base/RegistryStore.h"

#include <cstring>

LONG RegOpenKeyEx(HKEY key, LPCTSTR subKey, DWORD, REGSAM access, PHKEY result)
{
    return RegistryStore::Instance().OpenKey(key, subKey, access, result);
}

LONG RegCreateKeyEx(HKEY key, LPCTSTR subKey, DWORD, LPTSTR, DWORD, REGSAM access, const void*, PHKEY result,
                    LPDWORD disposition)
{
    return RegistryStore::Instance().CreateKey(key, subKey, access, result, disposition);
}

LONG RegCloseKey(HKEY key) { return RegistryStore::Instance().CloseKey(key); }

LONG RegQueryValueEx(HKEY key, LPCTSTR name, LPDWORD, LPDWORD type, LPBYTE data, LPDWORD dataSize)
{
    return RegistryStore::Instance().QueryValue(key, name, type, data, dataSize);
}

LONG RegSetValueEx(HKEY key, LPCTSTR name, DWORD, DWORD type, const BYTE* data, DWORD dataSize)
{
    return RegistryStore::Instance().SetValue(key, name, type, data, dataSize);
}

LONG RegDeleteValue(HKEY key, LPCTSTR name) { return RegistryStore::Instance().DeleteValue(key, name); }

LONG RegDeleteKey(HKEY key, LPCTSTR subKey) { return RegistryStore::Instance().DeleteKey(key, subKey); }

LONG RegEnumValue(HKEY key, DWORD index, LPTSTR name, LPDWORD nameLength, LPDWORD, LPDWORD type, LPBYTE data,
                  LPDWORD dataSize)
{
    return RegistryStore::Instance().EnumValue(key, index, name, nameLength, type, data, dataSize);
}

// When the store reports an error, including the end of the enumeration, the class and time
// outputs are left untouched.
LONG RegEnumKeyEx(HKEY key, DWORD index, LPTSTR name, LPDWORD nameLength, LPDWORD, LPTSTR keyClass,
                  LPDWORD classLength, void* lastWriteTime)
{
    LONG status = RegistryStore::Instance().EnumKey(key, index, name, nameLength);
    if (status != ERROR_SUCCESS) return status;
    // On entry *classLength is the buffer's capacity, so it must be tested before the next line
    // overwrites it; with a capacity of 0 there is no room even for the terminator.
    if (keyClass && classLength && *classLength) *keyClass = '\0';
    if (classLength) *classLength = 0;
    // The time is an untyped pointer here; the caller must provide room for two DWORDs, 8 bytes in
    // all.
    if (lastWriteTime) std::memset(lastWriteTime, 0, 2 * sizeof(DWORD));
    return ERROR_SUCCESS;
}

LONG RegQueryInfoKey(HKEY key, LPTSTR keyClass, LPDWORD classLength, LPDWORD, LPDWORD subKeys, LPDWORD maxSubKeyLength,
                     LPDWORD maxClassLength, LPDWORD values, LPDWORD maxValueNameLength, LPDWORD maxValueLength,
                     LPDWORD securityDescriptorSize, void* lastWriteTime)
{
    // Just the counts and longest lengths come from the store; the remaining outputs are constant
    // and are set below, each one optional.
    LONG status = RegistryStore::Instance().QueryInfo(key, subKeys, maxSubKeyLength, values, maxValueNameLength,
                                                      maxValueLength);
    if (status != ERROR_SUCCESS) return status;
    if (keyClass && classLength && *classLength) *keyClass = '\0';
    if (classLength) *classLength = 0;
    if (maxClassLength) *maxClassLength = 0;
    if (securityDescriptorSize) *securityDescriptorSize = 0;
    if (lastWriteTime) std::memset(lastWriteTime, 0, 2 * sizeof(DWORD));
    return ERROR_SUCCESS;
}

LONG RegFlushKey(HKEY key) { return RegistryStore::Instance().FlushKey(key); }
