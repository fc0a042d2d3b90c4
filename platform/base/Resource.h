// The program's resources: bitmaps, icons, cursors, strings, WAVE data and dialog templates
// compiled into the program or into a plug-in, found by type and by name or id.
//
// Binary files are embedded with the CMake function kestrin_add_resources; strings and
// dialog templates are plain C++ tables of ResourceEntry, registered with a
// ResourceRegistration object at namespace scope:
//
//     const ResourceEntry kStrings[] = {
//         StringResource(104, "Windows sockets initialization failed."),
//     };
//     const ResourceRegistration kStringTable(kStrings);
//
// A table belongs to the module whose static data holds it: a plug-in's tables are found
// through the plug-in's module handle, the program's (and the platform library's) through
// the null module.
#pragma once

#include "base/Handle.h"
#include "base/Library.h"
#include "base/Types.h"

#include <cstddef>
#include <span>
#include <string_view>

struct HRSRC__;
typedef HRSRC__* HRSRC;
typedef HANDLE HGLOBAL;

// A name below 0x10000 is an id: MAKEINTRESOURCE(id) passes an id where a name is expected.
#define MAKEINTRESOURCE(id) (reinterpret_cast<LPTSTR>(static_cast<uintptr_t>(static_cast<WORD>(id))))
#define IS_INTRESOURCE(name) ((reinterpret_cast<uintptr_t>(name) >> 16) == 0)

// Standard types; custom types are names ("PlumBitmap", "PlumPalette", "WAVE").
#define RT_CURSOR MAKEINTRESOURCE(1)
#define RT_BITMAP MAKEINTRESOURCE(2)
#define RT_ICON MAKEINTRESOURCE(3)
#define RT_DIALOG MAKEINTRESOURCE(5)
#define RT_STRING MAKEINTRESOURCE(6)

enum : DWORD {
    ERROR_RESOURCE_TYPE_NOT_FOUND = 1813,
    ERROR_RESOURCE_NAME_NOT_FOUND = 1814,
};

// A type or name as a table stores it: an id, or a text compared without regard to case.
class ResourceName {
public:
    constexpr ResourceName(int id) : m_id(WORD(id)) {}
    // Takes MAKEINTRESOURCE values as ids.
    ResourceName(LPCTSTR name);

    constexpr bool IsId() const { return m_text == nullptr; }
    constexpr WORD Id() const { return m_id; }
    constexpr const char* Text() const { return m_text; }
    bool Matches(LPCTSTR name) const;

private:
    const char* m_text = nullptr;
    WORD m_id = 0;
};

struct ResourceEntry {
    ResourceName type;
    ResourceName name;
    const void* data;
    DWORD size;
};

// A string-table entry: the text (zero-terminated; its length is the size) under RT_STRING.
ResourceEntry StringResource(UINT id, const char* text);

// Makes the entries (static data of the calling module) findable until the object goes,
// which for a plug-in is when it is unloaded.
class ResourceRegistration {
public:
    explicit ResourceRegistration(std::span<const ResourceEntry> entries);
    ~ResourceRegistration();
    ResourceRegistration(const ResourceRegistration&) = delete;
    ResourceRegistration& operator=(const ResourceRegistration&) = delete;
};

// The library holding `address` is part of the program (linked in, not loaded as a module):
// its resources are found as the program's.
void AddProgramObject(const void* address);

// module nullptr: the program's resources; otherwise those of a library from LoadLibrary.
// nullptr when there is none (ERROR_RESOURCE_NAME_NOT_FOUND, or ERROR_INVALID_HANDLE for a
// module that is not loaded).
HRSRC FindResource(HMODULE module, LPCTSTR name, LPCTSTR type);
// Resources are never moved or freed while their module is loaded: loading and locking give
// the data where it lies, read-only.
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
LPVOID LockResource(HGLOBAL data);
DWORD SizeofResource(HMODULE module, HRSRC resource);
