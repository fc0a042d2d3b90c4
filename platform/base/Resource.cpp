#include "base/Resource.h"

#include "base/Cp1252.h"
#include "base/LastError.h"
#include "base/String.h"

#include <dlfcn.h>
#include <sys/auxv.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace {

// One registered table and the module it lives in: the program (and this library) count as
// the null module; any other object is found through its file name, which is what the loader
// reports for the module handle of a library.
struct Table {
    const ResourceRegistration* owner;
    std::span<const ResourceEntry> entries;
    const void* base;  // nullptr: made at run time, the program's
    std::string file;
};

struct Tables {
    std::mutex lock;
    std::vector<Table> tables;
    std::vector<const void*> programObjects;  // libraries the program is built from
};

Tables& Registry()
{
    // Never destroyed: plug-ins may unregister while the process exits.
    static Tables* tables = new Tables;
    return *tables;
}

const void* ObjectBase(const void* address)
{
    Dl_info info{};
    return dladdr(address, &info) ? info.dli_fbase : nullptr;
}

// Where a table lives. Data the loader cannot place (made at run time) is the program's.
Table Locate(const ResourceRegistration* owner, std::span<const ResourceEntry> entries)
{
    Dl_info info{};
    if (!dladdr(entries.data(), &info) || !info.dli_fname) return Table{owner, entries, nullptr, ""};
    return Table{owner, entries, info.dli_fbase, info.dli_fname};
}

// Whether a table belongs to the program rather than to a loaded module. Asked when searching,
// not when registering: a library of the program may say so after its tables registered.
bool IsProgram(const Tables& registry, const Table& table)
{
    static const void* program = ObjectBase(reinterpret_cast<const void*>(getauxval(AT_PHDR)));
    static const void* platform = ObjectBase(reinterpret_cast<const void*>(&ObjectBase));
    if (!table.base || table.base == program || table.base == platform) return true;
    const auto& objects = registry.programObjects;
    return std::find(objects.begin(), objects.end(), table.base) != objects.end();
}

// The entry of a module's tables (file nullptr: the program's), or nullptr with the reason.
const ResourceEntry* Search(const std::string* file, LPCTSTR name, LPCTSTR type, DWORD& error)
{
    Tables& registry = Registry();
    std::lock_guard<std::mutex> guard(registry.lock);
    bool typeSeen = false;
    for (const Table& table : registry.tables) {
        const bool program = IsProgram(registry, table);
        if (file ? program || table.file != *file : !program) continue;
        for (const ResourceEntry& entry : table.entries) {
            if (!entry.type.Matches(type)) continue;
            typeSeen = true;
            if (entry.name.Matches(name)) return &entry;
        }
    }
    error = typeSeen ? ERROR_RESOURCE_NAME_NOT_FOUND : ERROR_RESOURCE_TYPE_NOT_FOUND;
    return nullptr;
}

// Loading a string leaves the last error alone: callers load a message to show with it.
const char* ProgramString(UINT id)
{
    DWORD error = 0;
    const ResourceEntry* entry = Search(nullptr, MAKEINTRESOURCE(id), RT_STRING, error);
    return entry ? static_cast<const char*>(entry->data) : nullptr;
}

const char* ResourceErrorText(DWORD code)
{
    switch (code) {
    case ERROR_RESOURCE_TYPE_NOT_FOUND: return "The resource type cannot be found.";
    case ERROR_RESOURCE_NAME_NOT_FOUND: return "The resource name cannot be found.";
    }
    return nullptr;
}

bool IsEntry(const ResourceEntry* entry)
{
    Tables& registry = Registry();
    std::lock_guard<std::mutex> guard(registry.lock);
    for (const Table& table : registry.tables) {
        const ResourceEntry* first = table.entries.data();
        if (std::less_equal<>()(first, entry) && std::less<>()(entry, first + table.entries.size())) return true;
    }
    return false;
}

const ResourceEntry* CheckedEntry(HRSRC resource)
{
    const auto* entry = reinterpret_cast<const ResourceEntry*>(resource);
    if (!entry || !IsEntry(entry)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return entry;
}

}  // namespace

ResourceName::ResourceName(LPCTSTR name)
{
    if (IS_INTRESOURCE(name))
        m_id = WORD(reinterpret_cast<uintptr_t>(name));
    else
        m_text = name;
}

bool ResourceName::Matches(LPCTSTR name) const
{
    if (IS_INTRESOURCE(name)) return IsId() && m_id == WORD(reinterpret_cast<uintptr_t>(name));
    if (IsId()) return false;
    const char* a = m_text;
    const char* b = name;
    for (; *a && *b; ++a, ++b)
        if (Cp1252ToUpper(*a) != Cp1252ToUpper(*b)) return false;
    return *a == *b;
}

ResourceEntry StringResource(UINT id, const char* text)
{
    return ResourceEntry{RT_STRING, int(id), text, DWORD(std::strlen(text))};
}

void AddProgramObject(const void* address)
{
    const void* base = ObjectBase(address);
    if (!base) return;
    Tables& registry = Registry();
    std::lock_guard<std::mutex> guard(registry.lock);
    registry.programObjects.push_back(base);
}

ResourceRegistration::ResourceRegistration(std::span<const ResourceEntry> entries)
{
    Table table = Locate(this, entries);
    Tables& registry = Registry();
    {
        std::lock_guard<std::mutex> guard(registry.lock);
        registry.tables.push_back(std::move(table));
    }
    RegisterStringTable(&ProgramString);
    RegisterErrorTexts(&ResourceErrorText);
}

ResourceRegistration::~ResourceRegistration()
{
    Tables& registry = Registry();
    std::lock_guard<std::mutex> guard(registry.lock);
    auto found = std::find_if(registry.tables.begin(), registry.tables.end(),
                              [this](const Table& t) { return t.owner == this; });
    if (found != registry.tables.end()) registry.tables.erase(found);
}

HRSRC FindResource(HMODULE module, LPCTSTR name, LPCTSTR type)
{
    if (!name || !type) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::string file;
    if (module) {
        char path[4096];
        const DWORD length = GetModuleFileName(module, path, sizeof path);
        if (length == 0 || length >= sizeof path) return nullptr;
        file.assign(path, length);
    }
    DWORD error = 0;
    const ResourceEntry* entry = Search(module ? &file : nullptr, name, type, error);
    if (!entry) SetLastError(error);
    return reinterpret_cast<HRSRC>(const_cast<ResourceEntry*>(entry));
}

HGLOBAL LoadResource(HMODULE, HRSRC resource)
{
    const ResourceEntry* entry = CheckedEntry(resource);
    return entry ? reinterpret_cast<HGLOBAL>(const_cast<void*>(entry->data)) : nullptr;
}

LPVOID LockResource(HGLOBAL data)
{
    return reinterpret_cast<LPVOID>(data);
}

DWORD SizeofResource(HMODULE, HRSRC resource)
{
    const ResourceEntry* entry = CheckedEntry(resource);
    return entry ? entry->size : 0;
}
