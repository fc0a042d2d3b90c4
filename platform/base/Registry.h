// The registry calls: keys opened by handle, named typed values. Backed by the
// file store of RegistryStore.h; every handle is checked, so a closed or stale
// one gives an error, never a crash.
#pragma once

#include "base/LastError.h"
#include "base/Types.h"

struct HKEY__;
typedef HKEY__* HKEY;
typedef HKEY* PHKEY;
typedef DWORD REGSAM;

#define HKEY_CLASSES_ROOT ((HKEY)(uintptr_t)0x80000000u)
#define HKEY_CURRENT_USER ((HKEY)(uintptr_t)0x80000001u)
#define HKEY_LOCAL_MACHINE ((HKEY)(uintptr_t)0x80000002u)

// Results are the framework's error numbers (LastError.h), plus these.
enum : DWORD {
    ERROR_MORE_DATA = 234,
    ERROR_NO_MORE_ITEMS = 259,
    ERROR_KEY_DELETED = 1018,  // the key of a handle was deleted through another handle
};

// Access rights of a key handle.
#define KEY_QUERY_VALUE 0x0001
#define KEY_SET_VALUE 0x0002
#define KEY_CREATE_SUB_KEY 0x0004
#define KEY_ENUMERATE_SUB_KEYS 0x0008
#define KEY_NOTIFY 0x0010
#define KEY_CREATE_LINK 0x0020
#define KEY_READ 0x20019
#define KEY_WRITE 0x20006
#define KEY_EXECUTE KEY_READ
#define KEY_ALL_ACCESS 0xF003F

#define REG_OPTION_NON_VOLATILE 0
#define REG_CREATED_NEW_KEY 1
#define REG_OPENED_EXISTING_KEY 2

// Value types. Other type numbers are kept as raw bytes.
#define REG_NONE 0
#define REG_SZ 1
#define REG_BINARY 3
#define REG_DWORD 4

// Names are case-insensitive; a key path may hold several levels separated by
// backslashes. A missing or empty value name means the key's unnamed value.
LONG RegOpenKeyEx(HKEY key, LPCTSTR subKey, DWORD options, REGSAM access, PHKEY result);
// Creates every missing level. disposition (optional) receives
// REG_CREATED_NEW_KEY or REG_OPENED_EXISTING_KEY. Classes, volatility and
// security attributes are not kept.
LONG RegCreateKeyEx(HKEY key, LPCTSTR subKey, DWORD reserved, LPTSTR keyClass, DWORD options, REGSAM access,
                    const void* securityAttributes, PHKEY result, LPDWORD disposition);
LONG RegCloseKey(HKEY key);

// With data null, *dataSize receives the size; a buffer too small gives
// ERROR_MORE_DATA with the size needed in *dataSize.
LONG RegQueryValueEx(HKEY key, LPCTSTR name, LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD dataSize);
LONG RegSetValueEx(HKEY key, LPCTSTR name, DWORD reserved, DWORD type, const BYTE* data, DWORD dataSize);
LONG RegDeleteValue(HKEY key, LPCTSTR name);
// Deletes a key that has no subkeys (ERROR_ACCESS_DENIED otherwise).
LONG RegDeleteKey(HKEY key, LPCTSTR subKey);

// Values enumerate in the order they were first set; subkeys in the order of
// their names without regard to case. nameLength: characters the buffer holds
// (with the terminator) in, characters written (without it) out; a name that
// does not fit gives ERROR_MORE_DATA and leaves *nameLength as it was. A data
// buffer too small gives ERROR_MORE_DATA with the size needed in *dataSize.
// Past the end: ERROR_NO_MORE_ITEMS.
LONG RegEnumValue(HKEY key, DWORD index, LPTSTR name, LPDWORD nameLength, LPDWORD reserved, LPDWORD type, LPBYTE data,
                  LPDWORD dataSize);
LONG RegEnumKeyEx(HKEY key, DWORD index, LPTSTR name, LPDWORD nameLength, LPDWORD reserved, LPTSTR keyClass,
                  LPDWORD classLength, void* lastWriteTime);
// Counts and the longest subkey name, value name (characters, without the
// terminator) and value data (bytes). Classes are empty; times and security
// descriptors are not kept (zero).
LONG RegQueryInfoKey(HKEY key, LPTSTR keyClass, LPDWORD classLength, LPDWORD reserved, LPDWORD subKeys,
                     LPDWORD maxSubKeyLength, LPDWORD maxClassLength, LPDWORD values, LPDWORD maxValueNameLength,
                     LPDWORD maxValueLength, LPDWORD securityDescriptorSize, void* lastWriteTime);
// Writes the key's root to disk now.
LONG RegFlushKey(HKEY key);
